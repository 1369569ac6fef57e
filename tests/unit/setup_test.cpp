#include "fake_shell.h"
#include "main/setup.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

Settings with_labels(std::initializer_list<const char*> labels) {
    Settings s;
    for (const char* label : labels) s.fenns[label] = FennConfig{};
    return s;
}

TEST(Setup, OpensRememberedLabelsInByteOrderOrFenn1) {
    EXPECT_EQ(labels_to_open({}), std::vector<std::string>{"fenn-1"});
    EXPECT_EQ(labels_to_open(with_labels({"fenn-3", "fenn-1"})), (std::vector<std::string>{"fenn-1", "fenn-3"}));
    EXPECT_EQ(labels_to_open(with_labels({"fenn-2", "fenn-10"})), (std::vector<std::string>{"fenn-10", "fenn-2"}));
}

TEST(Setup, OpensEveryWindowThenTheTrayWithTheVersion) {
    // The threads a successful setup starts are never stopped, so their host must outlive the
    // test: freed, it would be read by them while later tests run in the same process.
    testing::TestHost& t = *new testing::TestHost;
    ASSERT_TRUE(run_setup(t.host, {"fenn-1", "fenn-3"}));
    EXPECT_EQ(t.shell.created, (std::vector<std::string>{"fenn-1", "fenn-3"}));
    EXPECT_EQ(t.shell.tray_tooltip, "Lumikin 1.2.3");
    EXPECT_TRUE(t.shell.windows.at("fenn-1").visible);
}

TEST(Setup, StopsAtTheFirstWindowThatFails) {
    testing::TestHost t;
    t.shell.fail_create_for = "fenn-2";
    Status setup = run_setup(t.host, {"fenn-1", "fenn-2", "fenn-3"});
    ASSERT_FALSE(setup);
    EXPECT_EQ(setup.error(), "window creation failed");
    EXPECT_EQ(t.shell.created, std::vector<std::string>{"fenn-1"});
    EXPECT_FALSE(t.shell.tray_tooltip.has_value());
}

} // namespace
} // namespace lumikin
