/*
 * Runs single passes of the code that lifts character windows above others, against a fake shell
 * that records the labels it was asked to raise or lower. A pass takes its input from the host:
 * the open menu count, the foreground window, and each window's on_top flag and rectangle. A test
 * therefore sets those first, runs the pass and compares the recorded labels. The last test checks
 * which window class names count as the shell's own.
 */
#include "fake_shell.h"
#include "character/keep_on_top/keep_on_top.h"
#include "placement/ledges/shell_classes.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

struct KeepOnTop : ::testing::Test {
    testing::TestHost t;
    void SetUp() override {
        // The labels go in out of order, so the sorted result cannot come from the order of
        // creation. In byte order "fenn-10" precedes "fenn-2", because '1' is less than '2'.
        for (const char* label : {"fenn-2", "fenn-10", "fenn-1"}) t.shell.add_window(label, {0, 0, 288, 384});
        // A window that is not a character; it must not turn up among the raised labels.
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

    // The count goes back to zero so that the taskbar in front is the only reason left to hold
    // still.
    t.process.open_menu_count = 0;
    t.shell.foreground = ForegroundWindow{"Shell_TrayWnd", Rect{0, 1040, 1920, 40}};
    keep_on_top_pass(t.host);
    EXPECT_TRUE(t.shell.raised.empty());

    t.shell.foreground = ForegroundWindow{"Notepad", Rect{100, 100, 800, 600}};
    keep_on_top_pass(t.host);
    EXPECT_EQ(t.shell.raised.size(), 3u);
}

TEST_F(KeepOnTop, LeavesTheCharactersOnAMonitorThatAFullscreenWindowOwns) {
    t.shell.monitor_list.push_back({{1920, -200, 2560, 1440}, {1920, -200, 2560, 1400}});
    // The second monitor spans x 1920 to 4480, so x 2500 puts this character there while the other
    // two stay on the first.
    t.shell.windows.at("fenn-2").rect = {2500, 600, 288, 384}; // on the second monitor
    using Labels = std::vector<std::string>;
    struct Case {
        const char* what;
        ForegroundWindow foreground;
        Labels raised, lowered;
    };
    const Labels all{"fenn-1", "fenn-10", "fenn-2"};
    // A window owns a monitor when it covers it whole, 1920x1080 here and not 1920x1079, or when
    // it reports fullscreen itself, even at 100x100. The desktop covers the monitor too but lowers
    // nobody.
    const Case cases[] = {
        {"covers the first monitor", {"Player", Rect{0, 0, 1920, 1080}}, {"fenn-2"}, {"fenn-1", "fenn-10"}},
        {"covers the second monitor", {"Player", Rect{1920, -200, 2560, 1440}}, {"fenn-1", "fenn-10"}, {"fenn-2"}},
        {"one pixel short of the monitor", {"Player", Rect{0, 0, 1920, 1079}}, all, {}},
        {"says it is fullscreen", {"Player", Rect{1930, 0, 100, 100}, true}, {"fenn-1", "fenn-10"}, {"fenn-2"}},
        {"the desktop itself", {"Progman", Rect{0, 0, 1920, 1080}, false, true}, all, {}},
        {"no frame", {"Player", std::nullopt}, all, {}},
    };
    for (const auto& c : cases) {
        // The fake shell appends to these lists, so labels from the previous case would mix with
        // this one's.
        t.shell.raised.clear();
        t.shell.lowered.clear();
        t.shell.foreground = c.foreground;
        keep_on_top_pass(t.host);
        EXPECT_EQ(t.shell.raised, c.raised) << c.what;
        EXPECT_EQ(t.shell.lowered, c.lowered) << c.what;
    }
}

TEST(ShellClasses, MatchExactlyByCaseAndLength) {
    for (const char* name :
         {"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Windows.UI.Core.CoreWindow", "XamlExplorerHostIslandWindow",
          "MultitaskingViewFrame", "NotifyIconOverflowWindow", "TaskListThumbnailWnd"})
        EXPECT_TRUE(is_shell_class(name)) << name;
    // Near misses: other case, a trailing space, a mere prefix. Progman, the desktop's class, is
    // not in the set either.
    for (const char* name : {"shell_traywnd", "Shell_TrayWnd ", "Shell_Tray", "", "Progman"})
        EXPECT_FALSE(is_shell_class(name)) << name;
}

} // namespace
} // namespace lumikin
