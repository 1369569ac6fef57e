/*
 * Tests start-up in two halves: picking which labels to open from the settings, and carrying setup
 * out on a fake host. The picking turns settings into a list of labels and needs no host. Setup
 * takes such a list, opens its windows in order and returns a Status that carries the text of the
 * first failure. The fake shell and host record windows, tray text, delayed calls and background
 * loops, and the tests read their results from those records.
 */
#include "fake_shell.h"
#include "ground/host/settings_access.h"
#include "main/setup.h"
#include "temp_dir.h"
#include "placement/windows/windows.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

// Picking labels depends on the keys alone here, so each record holds a default FennConfig.
Settings with_labels(std::initializer_list<const char*> labels) {
    Settings s;
    for (const char* label : labels) s.fenns[label] = FennConfig{};
    return s;
}

TEST(Setup, OpensRememberedLabelsInByteOrderOrFenn1) {
    // With nothing remembered the list still holds one label, so a first start has a window to
    // open.
    EXPECT_EQ(labels_to_open({}), std::vector<std::string>{"fenn-1"});
    EXPECT_EQ(labels_to_open(with_labels({"fenn-3", "fenn-1"})), (std::vector<std::string>{"fenn-1", "fenn-3"}));
    // Labels compare as text, not as numbers: '1' sorts before '2', which puts "fenn-10" ahead of
    // "fenn-2".
    EXPECT_EQ(labels_to_open(with_labels({"fenn-2", "fenn-10"})), (std::vector<std::string>{"fenn-10", "fenn-2"}));
}

TEST(Setup, OpensOnlyCharacterLabelsUpToTheLimit) {
    struct Case {
        const char* name;
        Settings settings;
        std::vector<std::string> opened;
    };
    Settings eleven;
    // One record more than the ten that may open. The highest number, fenn-11, is dropped although
    // it would come third in byte order; cutting the byte-ordered list would lose fenn-9 instead.
    for (int n = 1; n <= 11; ++n) eleven.fenns[label_for(n)] = {};
    // Together with 20 to 27 this makes eleven valid labels. The ten lowest numbers are kept
    // first, which drops fenn-100, and only then sorted by bytes, so fenn-3 lands after fenn-27.
    Settings scattered = with_labels({"fenn-99", "fenn-100", "fenn-3"});
    for (int n = 20; n < 28; ++n) scattered.fenns[label_for(n)] = {};
    const Case cases[] = {
        {"not characters",
         with_labels({"foo", "", "fenn-", "fenn-0", "fenn-01", "fenn-1x", "fenn--1", "Fenn-2", "fenn-+3"}),
         {"fenn-1"}},
        {"characters among others", with_labels({"foo", "fenn-0", "fenn-4"}), {"fenn-4"}},
        {"eleven records",
         eleven,
         {"fenn-1", "fenn-10", "fenn-2", "fenn-3", "fenn-4", "fenn-5", "fenn-6", "fenn-7", "fenn-8", "fenn-9"}},
        {"lowest numbers, not the first in byte order",
         scattered,
         {"fenn-20", "fenn-21", "fenn-22", "fenn-23", "fenn-24", "fenn-25", "fenn-26", "fenn-27", "fenn-3", "fenn-99"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels_to_open(c.settings), c.opened);
    }
}

TEST(Setup, RecordsThatOpenNothingStayInTheFile) {
    testing::TempDir dir;
    testing::TestHost t{dir.path() / "config.json", with_labels({"foo", "fenn-0", "fenn-2"})};
    // Opened one by one: run_setup would leave background threads behind on this host.
    for (const std::string& label : labels_to_open(t.state.settings.value))
        ASSERT_TRUE(open_character_window(t.host, label));
    // Changing one record writes the settings out. The saved file must still hold all three,
    // including the two that no window was opened for.
    update_config(t.host, "fenn-2", [](FennConfig& c) { c.wander = true; });
    const Settings saved = load_settings(dir.path() / "config.json");
    EXPECT_EQ(saved.fenns.size(), 3u);
    EXPECT_TRUE(saved.fenns.contains("foo"));
    EXPECT_TRUE(saved.fenns.contains("fenn-0"));
    EXPECT_EQ(t.shell.created, std::vector<std::string>{"fenn-2"});
}

TEST(Setup, OpensEveryWindowThenTheTrayWithTheVersion) {
    testing::TestHost t;
    ASSERT_TRUE(run_setup(t.host, {"fenn-1", "fenn-3"}));
    EXPECT_EQ(t.background.size(), 2u) << "keeping on top and wandering";
    EXPECT_EQ(t.shell.created, (std::vector<std::string>{"fenn-1", "fenn-3"}));
    EXPECT_EQ(t.shell.tray_tooltip, "Lumikin 1.2.3");
    EXPECT_TRUE(t.shell.windows.at("fenn-1").visible);
    // Each unseen until its page asks, or at the latest when its fallback comes due.
    EXPECT_FALSE(t.shell.windows.at("fenn-1").revealed);
    // One delayed fallback for each of the two windows.
    EXPECT_EQ(t.shell.later.size(), 2u);
}

TEST(Setup, StopsAtTheFirstWindowThatFails) {
    testing::TestHost t;
    // The failure sits in the middle on purpose: fenn-1 stays created, fenn-3 is not tried, and
    // the tray, which comes after all the windows, is not reached.
    t.shell.fail_create_for = "fenn-2";
    Status setup = run_setup(t.host, {"fenn-1", "fenn-2", "fenn-3"});
    ASSERT_FALSE(setup);
    EXPECT_EQ(setup.error(), "window creation failed");
    EXPECT_EQ(t.shell.created, std::vector<std::string>{"fenn-1"});
    EXPECT_FALSE(t.shell.tray_tooltip.has_value());
}

// Under a process or memory limit the system may refuse a thread: setup then ends with a
// failure text the start-up line can show, whichever thread it was.
TEST(Setup, AThreadTheSystemRefusesEndsSetupWithAFailure) {
    // Both ways of refusing a thread below return this same text, so a single comparison serves
    // every row.
    const std::string refused = thread_refused_text("자원 부족");
    const auto refuse = [&](std::function<void()>) { return Result<std::thread>::failure(refused); };
    struct Case {
        const char* name;
        int background_started; // loops started before the refusal; -1: they all start
        bool pool_refuses;
    };
    const Case cases[] = {
        {"the keep-on-top loop", 0, false},
        {"the wander loop", 1, false},
        {"the task pool (update schedule, catalogue)", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestHost t;
        int started = 0;
        t.process.start_background = [&](std::function<void()> loop) -> Status {
            // With background_started at 1, the first loop finds started at 0 and is accepted, and
            // the second finds 1 and is refused. A value of -1 never matches, because started
            // counts up from 0. Accepted loops are stored, not run.
            if (started == c.background_started) return Status::failure(refused);
            ++started;
            t.background.push_back(std::move(loop));
            return {};
        };
        // The rows about loops get a pool that starts real threads, so their refusal can come only
        // from start_background.
        TaskPool pool(1, c.pool_refuses ? ThreadStarter(refuse) : ThreadStarter(start_thread));
        Host host{t.state, t.shell, t.installer, t.process, t.network, pool};
        Status setup = run_setup(host, {"fenn-1"});
        ASSERT_FALSE(setup);
        EXPECT_EQ(setup.error(), refused);
    }
}

} // namespace
} // namespace lumikin
