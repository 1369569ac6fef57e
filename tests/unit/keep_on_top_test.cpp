#include "fake_shell.h"
#include "keep_on_top/keep_on_top.h"
#include "ledges/shell_classes.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

struct KeepOnTop : ::testing::Test {
    testing::TestHost t;
    void SetUp() override {
        for (const char* label : {"fenn-2", "fenn-10", "fenn-1"}) t.shell.add_window(label, {0, 0, 288, 384});
        t.shell.add_window("settings", {0, 0, 100, 100});
    }
};

TEST_F(KeepOnTop, RaisesAlwaysOnTopCharactersInByteOrder) {
    t.shell.windows.at("fenn-2").on_top = false;
    keep_on_top_pass(t.host);
    EXPECT_EQ(t.shell.raised, (std::vector<std::string>{"fenn-1", "fenn-10"}));
}

TEST_F(KeepOnTop, HoldsStillWhileAMenuIsOpenOrTheShellHasTheForeground) {
    t.process.open_menu_count = 1;
    keep_on_top_pass(t.host);
    EXPECT_TRUE(t.shell.raised.empty());

    t.process.open_menu_count = 0;
    t.shell.foreground_class = "Shell_TrayWnd";
    keep_on_top_pass(t.host);
    EXPECT_TRUE(t.shell.raised.empty());

    t.shell.foreground_class = "Notepad";
    keep_on_top_pass(t.host);
    EXPECT_EQ(t.shell.raised.size(), 3u);
}

TEST(ShellClasses, MatchExactlyByCaseAndLength) {
    for (const char* name : {"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Windows.UI.Core.CoreWindow",
                             "XamlExplorerHostIslandWindow", "MultitaskingViewFrame", "NotifyIconOverflowWindow",
                             "TaskListThumbnailWnd"})
        EXPECT_TRUE(is_shell_class(name)) << name;
    for (const char* name : {"shell_traywnd", "Shell_TrayWnd ", "Shell_Tray", "", "Progman"})
        EXPECT_FALSE(is_shell_class(name)) << name;
}

} // namespace
} // namespace lumikin
