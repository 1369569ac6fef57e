/*
 * Checks how settings are read and changed through the host while the program runs. update_config,
 * remove_config and set_brightness change the settings in memory and then write the whole document
 * to the state's path, while config_for and brightness_for answer from memory with defaults for
 * what is absent. A failed save leaves the change in memory and puts a line in the shell's
 * diagnostics, so a later save can still carry it. A file discarded at the start must be copied
 * aside before the first save may replace it. The settings lock guards changes from several
 * threads and is free again before a diagnostic is sent.
 */
#include "fake_shell.h"
#include "temp_dir.h"
#include "ground/host/settings_access.h"
#include "ground/settings/settings_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>
#include <thread>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

class SettingsAccess : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Declared after dir because members are initialised in that order and root takes its path
    // from dir.
    const fs::path root = dir.path();
};

// A lookup that inserted the missing label would still return defaults, so the map and the disk
// are checked as well.
TEST_F(SettingsAccess, ReadingAMissingRecordGivesDefaultsAndAddsNothing) {
    testing::TestHost t(root / "config.json");
    EXPECT_EQ(config_for(t.state, "fenn-1"), FennConfig{});
    EXPECT_TRUE(t.state.settings.value.fenns.empty());
    EXPECT_FALSE(fs::exists(root / "config.json"));
}

TEST_F(SettingsAccess, EachChangeIsSavedAtOnce) {
    Settings start;
    // The stored view mode must survive the position change below, which shows that an update
    // edits the existing record and does not start from defaults.
    start.fenns["fenn-1"].view_mode = "face";
    // The "app" folder does not exist yet, so the first save has to create it.
    testing::TestHost t(root / "app" / "config.json", start);

    update_config(t.host, "fenn-1", [](FennConfig& c) { c.position = Position{40, 50}; });
    update_config(t.host, "fenn-2", [](FennConfig& c) { c.wander = true; });
    set_brightness(t.host, "bundled://nimbi.vrm", 1.5);

    Settings expected;
    expected.fenns["fenn-1"].view_mode = "face";
    expected.fenns["fenn-1"].position = Position{40, 50};
    expected.fenns["fenn-2"].wander = true;
    expected.brightness["bundled://nimbi.vrm"] = 1.5;
    EXPECT_EQ(t.state.settings.value, expected);
    EXPECT_EQ(load_settings(t.state.settings_path), expected);

    remove_config(t.host, "fenn-1");
    // fenn-7 has no record; removing it must change nothing and report nothing.
    remove_config(t.host, "fenn-7");
    expected.fenns.erase("fenn-1");
    EXPECT_EQ(load_settings(t.state.settings_path), expected);
    EXPECT_TRUE(t.shell.diagnostics.empty());
}

// The file the start could not use is never destroyed by the first save: its bytes are kept
// once beside it, replacing an older copy, and one line says why and where.
TEST_F(SettingsAccess, TheFirstSaveKeepsADiscardedFileAsideOnce) {
    // The opacity of fenn-2 is text, and that one fault discards the whole document, fenn-1 with
    // its valid record included.
    const std::string bytes = R"({"fenns":{"fenn-1":{"position":[100,200],"opacity":0.5},"fenn-2":{"opacity":"0.5"}}})";
    std::ofstream(root / "config.json") << bytes;
    std::ofstream(root / "config.json.bad") << "an older copy";
    SettingsRead read = read_settings(root / "config.json");
    ASSERT_EQ(read.settings, Settings{});
    ASSERT_EQ(read.discarded, "fenns.fenn-2.opacity: 숫자여야 합니다");
    testing::TestHost t(root / "config.json");
    // The host was built without a reason, so the test hands over the one read_settings gave. This
    // value is what makes the next save keep the old file.
    t.state.discarded_settings = read.discarded;

    update_config(t.host, "fenn-1", [](FennConfig& c) { c.position = Position{1, 2}; });
    std::ifstream kept(root / "config.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    EXPECT_EQ(load_settings(root / "config.json"), t.state.settings.value);
    ASSERT_EQ(t.shell.diagnostics.size(), 1u);
    // The message names the resolved path, so the expected one goes through canonical as well; the
    // two would differ where the temporary folder is reached through a link.
    EXPECT_EQ(t.shell.diagnostics[0],
              "설정 파일을 쓸 수 없어 기본 설정으로 시작했습니다 (fenns.fenn-2.opacity: 숫자여야 "
              "합니다). 원래 파일은 " +
                  (fs::canonical(root) / "config.json.bad").string() + "에 보관했습니다");

    // Kept once: later saves leave the copy alone.
    update_config(t.host, "fenn-1", [](FennConfig& c) { c.position = Position{3, 4}; });
    std::ifstream still(root / "config.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), bytes);
    EXPECT_EQ(t.shell.diagnostics.size(), 1u);
}

TEST_F(SettingsAccess, NoSaveReplacesADiscardedFileThatCannotBeKept) {
    std::ofstream(root / "config.json") << "{";
    // A folder with something in it cannot be replaced by renaming a file over it, so the copy
    // cannot be put in place.
    fs::create_directories(root / "config.json.bad" / "in the way");
    testing::TestHost t(root / "config.json");
    t.state.discarded_settings = "JSON으로 읽을 수 없습니다 (2번째 바이트)";
    update_config(t.host, "fenn-1", [](FennConfig& c) { c.wander = true; });
    std::ifstream file(root / "config.json");
    // The old bytes must still be there: losing the sole copy of the user's file would be worse
    // than not saving.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "{");
    ASSERT_EQ(t.shell.diagnostics.size(), 1u);
    EXPECT_TRUE(t.shell.diagnostics[0].starts_with("읽지 못한 설정 파일을 보관할 수 없어 저장하지 않았습니다: "));
    EXPECT_TRUE(t.state.settings.value.fenns.at("fenn-1").wander); // kept in memory for a later save
}

TEST_F(SettingsAccess, AFailedSaveIsReportedAndTheChangeKeptForTheNextSave) {
    fs::path blocker = root / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    // The settings folder would have to be created at the path of an ordinary file, which fails
    // with ENOTDIR whoever runs the test.
    testing::TestHost t(blocker / "config.json");

    update_config(t.host, "fenn-1", [](FennConfig& c) { c.opacity = 0.5; });
    set_brightness(t.host, "a.vrm", 2);

    const std::string failure = "설정 폴더를 만들 수 없습니다: " + std::generic_category().message(ENOTDIR);
    // One line for each failed save: a repeated failure is not suppressed.
    EXPECT_EQ(t.shell.diagnostics, (std::vector<std::string>{failure, failure}));
    EXPECT_EQ(config_for(t.state, "fenn-1").opacity, 0.5);

    fs::remove(blocker);
    // With the obstacle gone, this save writes the whole document from memory and so brings the
    // opacity and the brightness of the two failed saves with it.
    update_config(t.host, "fenn-1", [](FennConfig& c) { c.wander = true; });
    Settings saved = load_settings(t.state.settings_path);
    EXPECT_EQ(saved.fenns["fenn-1"].opacity, 0.5);
    EXPECT_TRUE(saved.fenns["fenn-1"].wander);
    EXPECT_EQ(saved.brightness["a.vrm"], 2);
    EXPECT_EQ(t.shell.diagnostics.size(), 2u);
}

// Reports whether the settings lock was free when the diagnostic came.
class LockProbingShell : public testing::FakeShell {
public:
    HostState* state = nullptr;
    bool lock_was_free = false;
    void diagnostic(const std::string& text) override {
        // try_lock answers without waiting. A lock taken here is given back at once, so the probe
        // leaves it as it was.
        lock_was_free = state->settings.lock.try_lock();
        if (lock_was_free) state->settings.lock.unlock();
        FakeShell::diagnostic(text);
    }
};

TEST_F(SettingsAccess, TheFailureIsReportedAfterTheLockIsReleased) {
    std::ofstream(root / "blocker") << "x";
    HostState state(root / "blocker" / "config.json", {});
    LockProbingShell shell;
    // The state pointer must be set before the first diagnostic, because the probe follows it
    // without a check.
    shell.state = &state;
    ProcessWide process;
    testing::FakeNetwork network;
    TaskPool tasks{1};
    platform::SelfInstaller installer{shell};
    // Put together by hand because TestHost brings its own shell, and this test needs the probing
    // one.
    Host host{state, shell, installer, process, network, tasks};

    // The label has no record, yet the removal still saves, and the file in the folder's place
    // makes that save fail.
    remove_config(host, "fenn-1");
    ASSERT_EQ(shell.diagnostics.size(), 1u);
    EXPECT_TRUE(shell.lock_was_free);
}

// Both threads write the same file. A save made from a stale copy, or an older save landing last,
// would lose counts or the other window's record.
TEST_F(SettingsAccess, ChangesFromSeveralThreadsAllReachTheFile) {
    testing::TestHost t(root / "config.json");
    constexpr uint32_t changes = 20;
    auto count_up = [&](const std::string& label) {
        for (uint32_t i = 0; i < changes; ++i)
            update_config(t.host, label, [](FennConfig& c) { c.wander_minutes += 1; });
    };
    std::thread a(count_up, "fenn-1"), b(count_up, "fenn-2");
    a.join();
    b.join();
    Settings saved = load_settings(t.state.settings_path);
    // Records start at 5 minutes, so 20 increments must give 25 for each label.
    EXPECT_EQ(saved.fenns["fenn-1"].wander_minutes, 5 + changes);
    EXPECT_EQ(saved.fenns["fenn-2"].wander_minutes, 5 + changes);
}

TEST(SettingsAccessBrightness, FallsBackToOneUnlessStoredFiniteAndPositive) {
    Settings s;
    s.brightness = {{"zero", 0.0},
                    {"negative", -1.0},
                    {"nan", std::nan("")},
                    {"infinite", std::numeric_limits<double>::infinity()},
                    {"bright", 1.8}};
    testing::TestHost t({}, s);
    // The fallback applies when reading; the unusable values are put in the stored map as they
    // are. A missing entry and a missing path give 1 as well.
    const std::pair<std::optional<std::string>, double> cases[] = {
        {"zero", 1}, {"negative", 1}, {"nan", 1}, {"infinite", 1}, {"missing", 1}, {std::nullopt, 1}, {"bright", 1.8}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(brightness_for(t.state, path), expected) << path.value_or("(no path)");
}

} // namespace
} // namespace lumikin
