/*
 * Checks how the watchdog tells a crash from an ordinary end, records it, and decides between
 * starting the drawing process again and giving up. The pieces are tested first: the kinds of end,
 * the log and the notice on disk, the silence limit and the restart rule. The Watching fixture
 * then joins them by running watch over a scripted list of runs. FakeRun and the fixture share one
 * clock that moves when a run is waited for or a pause is taken, so hours pass at once and times
 * can be compared exactly.
 */
#include "fake_shell.h"
#include "temp_dir.h"
#include "main/watchdog/crash_notice.h"
#include "main/watchdog/restart_rule.h"
#include "main/watchdog/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <fstream>
#include <functional>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lumikin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempDir;

ChildEnd exited(int code) { return {false, code, ""}; }
// The default number is that of SIGSEGV on Linux. Other signals pass their own, so that number and
// name agree as they would in a real end.
ChildEnd signalled(const char* name, int number = 11) { return {true, number, name}; }

// Counts line ends, so a last line that was cut short does not count.
size_t line_count(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

TEST(ChildEnd, OnlyFaultsAKillAndTheRendererGivingUpAreCrashes) {
    struct Case {
        ChildEnd end;
        bool crash;
        const char* described;
    };
    const Case cases[] = {
        {exited(0), false, "exit status 0"},  // quit, a hand-over, the fatal start-up message
        {exited(1), false, "exit status 1"},  // the toolkit's own way out
        {exited(70), true, "exit status 70"}, // the renderer lost three times
        {signalled("SIGSEGV"), true, "SIGSEGV"},      {signalled("SIGBUS", 7), true, "SIGBUS"},
        {signalled("SIGILL", 4), true, "SIGILL"},     {signalled("SIGFPE", 8), true, "SIGFPE"},
        {signalled("SIGABRT", 6), true, "SIGABRT"},   {signalled("SIGTRAP", 5), true, "SIGTRAP"},
        {signalled("SIGTERM", 15), false, "SIGTERM"}, // sent by the session, a script or the user
        {signalled("SIGINT", 2), false, "SIGINT"},    {signalled("SIGHUP", 1), false, "SIGHUP"},
        {signalled("SIGKILL", 9), true, "SIGKILL"}, // the kernel's, for want of memory
        {signalled("", 42), false, "signal 42"},
    };
    for (const auto& c : cases) {
        // A signal without a name is described by its number, so an unfamiliar one still leaves
        // something readable in the log.
        EXPECT_EQ(is_crash(c.end), c.crash) << c.described;
        EXPECT_EQ(describe(c.end), c.described);
    }
}

TEST(CrashLog, OneLineWithTheTimeTheVersionAndTheEnd) {
    // The extra 900 ms have to be cut off and not rounded: the line says 41 seconds, in UTC.
    const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + 19h + 7min + 41s + 900ms;
    EXPECT_EQ(crash_line(when, "0.1.0", signalled("SIGSEGV")), "2026-12-31T19:07:41Z 0.1.0 SIGSEGV");
    EXPECT_EQ(crash_line(std::chrono::sys_days{std::chrono::year{2027} / 1 / 2}, "1.2.3", exited(70)),
              "2027-01-02T00:00:00Z 1.2.3 exit status 70");
}

TEST(CrashLog, KeepsTheLastLines) {
    struct Case {
        const char* name;
        std::string log;
        std::string expected;
    };
    const Case cases[] = {
        {"a new log", "", "new\n"},
        {"lines before", "a\nb\n", "a\nb\nnew\n"},
        {"a last line cut short", "a\nb", "a\nb\nnew\n"},
        {"full: the oldest goes", "a\nb\nc\n", "b\nc\nnew\n"},
        {"overfull: down to the limit", "a\nb\nc\nd\ne\n", "d\ne\nnew\n"},
    };
    // The limit of three includes the new line, so two old ones stay at most. A last line that was
    // cut short gets its line end first; otherwise the new record would run into it.
    for (const auto& c : cases) EXPECT_EQ(with_line_added(c.log, "new", 3), c.expected) << c.name;
}

TEST(CrashLog, RecordsIntoAFolderItMakesAndKeepsFiftyLines) {
    TempDir dir;
    const CrashFiles files{dir.path() / "state" / "com.lumikin.app"};
    for (int i = 1; i <= 55; ++i) ASSERT_TRUE(record_crash(files, "crash " + std::to_string(i)));
    const std::string log = testing::read_text(files.log());
    EXPECT_EQ(line_count(log), CRASH_LOG_LINES);
    // Of 55 records the last 50 stay, so the oldest left is number 6.
    EXPECT_EQ(log.substr(0, log.find('\n')), "crash 6");
    // The search starts before the final line end, which would otherwise be found itself and leave
    // an empty last line.
    EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), "crash 55\n");
}

TEST(CrashLog, ALogGrownHugeIsReadFromItsEnd) {
    TempDir dir;
    const CrashFiles files{dir.path()};
    // One line of a mebibyte. Counted in lines the log is far below its limit, so the x's are
    // missing from the result only because reading begins near the end and drops the line it lands
    // in the middle of.
    std::string huge(1 << 20, 'x');
    huge += "\nlast old line\n";
    dir.file("crashes.log", huge);
    ASSERT_TRUE(record_crash(files, "new"));
    EXPECT_EQ(testing::read_text(files.log()), "last old line\nnew\n");
}

#ifndef _WIN32
// Whatever stands at crashes.log or its notice, recording never waits: an ordinary file or a link
// (not followed: the new file takes its place) is written, anything else is left as it is.
TEST(CrashLog, WhateverStandsThereTheRecordNeverWaitsNorWritesElsewhere) {
    struct Case {
        const char* name;
        std::function<void(const testing::TempDir& dir, const fs::path& file)> make;
        bool written;
    };
    // Opening a pipe without a partner normally blocks until one comes, so a record that simply
    // opened the file would hang this test.
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const Case cases[] = {
        {"a pipe", [&](const testing::TempDir&, const fs::path& p) { fifo(p); }, false},
        {"a folder", [](const testing::TempDir&, const fs::path& p) { fs::create_directory(p); }, false},
        {"a link to a file elsewhere",
         [](const testing::TempDir& dir, const fs::path& p) { fs::create_symlink(dir.file("elsewhere", "old\n"), p); },
         true},
        {"a link to a pipe",
         [&](const testing::TempDir& dir, const fs::path& p) {
             fifo(dir.path() / "elsewhere");
             fs::create_symlink(dir.path() / "elsewhere", p);
         },
         true},
        {"a pipe where the temporary file goes",
         [&](const testing::TempDir&, const fs::path& p) { fifo(fs::path(p) += ".tmp"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the notice are written by different functions but have to keep the same
        // rules, so each case runs for both in a fresh folder.
        for (const bool notice : {false, true}) {
            testing::TempDir dir;
            const CrashFiles files{dir.path() / "state"};
            fs::create_directories(files.folder);
            const fs::path file = notice ? files.notice() : files.log();
            c.make(dir, file);
            // symlink_status looks at the link itself and not at its target, so a link that was
            // replaced by a file can be told from one that was written through.
            const fs::file_type before = fs::symlink_status(file).type();
            const Status done = notice ? leave_crash_notice(files) : record_crash(files, "line");
            EXPECT_EQ(bool(done), c.written) << (done ? "" : done.error());
            EXPECT_EQ(fs::symlink_status(file).type(), c.written ? fs::file_type::regular : before);
            if (c.written) {
                // The notice is an empty file: its being there is the whole message.
                EXPECT_EQ(testing::read_text(file), notice ? "" : "line\n");
            } else {
                EXPECT_NE(done.error().find("일반 파일이 아닙니다"), std::string::npos) << done.error();
            }
            // A pipe or a folder standing where the notice goes must not be taken for one, and a
            // recorded crash alone leaves none.
            EXPECT_EQ(take_crash_notice(files), notice && c.written);
            // The target is read only when it is an ordinary file; reading the pipe of the other
            // case would block. Its old text shows that the link was not followed.
            if (fs::is_regular_file(fs::symlink_status(dir.path() / "elsewhere"))) {
                EXPECT_EQ(testing::read_text(dir.path() / "elsewhere"), "old\n");
            }
        }
    }
}
#endif

TEST(CrashLog, AFolderThatCannotBeMadeIsAFailureText) {
    TempDir dir;
    // An ordinary file stands where a parent folder is needed, so the folder cannot be made, and
    // the failure text has to name the path concerned.
    dir.file("state");
    const auto recorded = record_crash(CrashFiles{dir.path() / "state" / "com.lumikin.app"}, "line");
    ASSERT_FALSE(recorded);
    EXPECT_NE(recorded.error().find("state"), std::string::npos);
}

TEST(CrashNotice, IsShownOnceWithoutWaitingAndNamesTheRecord) {
    TempDir dir;
    const CrashFiles files{dir.path() / "com.lumikin.app"};
    testing::FakeShell shell;
    show_crash_notice_once(shell, files);
    EXPECT_TRUE(shell.messages.empty());

    ASSERT_TRUE(leave_crash_notice(files));
    show_crash_notice_once(shell, files);
    // The first showing used the notice up, so this second call finds none and the count stays at
    // one.
    show_crash_notice_once(shell, files);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(shell.messages[0].title, "Lumikin");
    EXPECT_EQ(shell.messages[0].text, "Lumikin이 잇달아 예기치 않게 종료되어 다시 시작하지 않았습니다.\n기록: " +
                                          (dir.path() / "com.lumikin.app" / "crashes.log").string());
}

// A drawing process on a fake clock: says it is alive every `beat` until `silent_after`, and ends
// by itself `lasts` after its start unless killed first.
struct FakeRun : ChildRun {
    // now is held by reference: the run and its test move the same clock. The start is copied from
    // it here, so a run has to be created at the moment it is meant to begin.
    FakeRun(Instant& now, Clock::duration lasts, ChildEnd end, Clock::duration silent_after = Clock::duration::max(),
            Clock::duration beat = 1s)
        : now(now), started(now), lasts(lasts), end(std::move(end)), silent_after(silent_after), beat(beat) {}

    Result<ChildNews> wait(Clock::duration longest) override {
        const Instant ends = started + lasts;
        // The next word is due one beat after this call, unless that lies beyond silent_after,
        // counted from the start. With a limit of 30 s and a beat of 1 s the last word comes at 30
        // s; a limit of 0 gives none. Instant::max() then keeps it out of the minimum below.
        const Instant word = now + beat - started <= silent_after ? now + beat : Instant::max();
        const Instant woken = std::min({ends, word, now + longest});
        // Waiting is just moving the shared clock to whichever comes first: the end, a word or the
        // caller's limit.
        now = woken;
        // The end is tested first, so it wins when a word falls on the same moment.
        if (woken == ends) return ChildNews{ChildNews::Kind::End, end};
        return ChildNews{woken == word ? ChildNews::Kind::Word : ChildNews::Kind::Nothing, {}};
    }
    Result<ChildEnd> kill() override {
        killed_at = now;
        // The end of a killed run is the bare signal; that it was killed for its silence is known
        // to wait_for_end alone, which has to put its own description in its place.
        return ChildEnd{true, 9, "SIGKILL"};
    }

    Instant& now;
    Instant started;
    Clock::duration lasts;
    ChildEnd end;
    Clock::duration silent_after;
    Clock::duration beat;
    // Empty as long as nobody has killed the run.
    std::optional<Instant> killed_at;
};

TEST(Heartbeat, ASilentProcessIsEndedAfterFifteenSecondsAndOneThatEndsByItselfIsNot) {
    struct Case {
        const char* name;
        Clock::duration lasts, silent_after, beat;
        std::optional<Clock::duration> killed_at; // after its start
        const char* end;
    };
    // The limit of 15 s counts from the last word, or from the start if there was none: silent
    // after 30 s means killed at 45 s. A beat of 14 s stays just inside it, and a run that ends 1
    // ms before the limit is left to its own end.
    const Case cases[] = {
        {"speaks throughout", 100s, Clock::duration::max(), 1s, {}, "exit status 0"},
        {"slow but never silent for long", 100s, Clock::duration::max(), 14s, {}, "exit status 0"},
        {"never speaks", 100s, 0s, 1s, 15s, "응답 없음"},
        {"falls silent at 30 s", 100s, 30s, 1s, 45s, "응답 없음"},
        {"silent but ends by itself first", 10s, 0s, 1s, {}, "exit status 0"},
        {"ends by itself just before the limit", 15s - 1ms, 0s, 1s, {}, "exit status 0"},
    };
    for (const auto& c : cases) {
        Instant now{};
        FakeRun run(now, c.lasts, exited(0), c.silent_after, c.beat);
        const auto end = wait_for_end(run, [&] { return now; });
        ASSERT_TRUE(end) << c.name;
        EXPECT_EQ(describe(end.value()), c.end) << c.name;
        // Being ended for silence has to count as a crash; otherwise a hang would not lead to a
        // new start.
        EXPECT_EQ(is_crash(end.value()), c.killed_at.has_value()) << c.name;
        ASSERT_EQ(run.killed_at.has_value(), c.killed_at.has_value()) << c.name;
        if (c.killed_at) {
            EXPECT_EQ(*run.killed_at - Instant{}, *c.killed_at) << c.name;
        }
    }
}

TEST(RestartRule, StopsOnlyAtThreeEarlyEndsInARowAndOtherwisePausesLongerWhileCrashesComeClose) {
    struct End {
        std::chrono::seconds started, ended;
    };
    // No real pause is negative, so one list can hold both pauses and giving up.
    constexpr auto GIVE_UP = -1s;
    struct Case {
        const char* name;
        std::vector<End> ends;
        std::vector<std::chrono::seconds> pauses; // GIVE_UP for giving up
    };
    // Two counts run side by side. An end within 60 s of its start adds to the row of early ones,
    // and a later end clears that row. The pause grows 1, 5, 30 s with each crash and falls back
    // after ten minutes between crashes: from 200 to 800 s are exactly 600, so 1 s again, though
    // that run itself lasted 595.
    const Case cases[] = {
        {"three early ends in a row", {{0s, 10s}, {11s, 20s}, {25s, 30s}}, {1s, 5s, GIVE_UP}},
        {"a minute exactly is early", {{0s, 60s}, {61s, 121s}, {126s, 186s}}, {1s, 5s, GIVE_UP}},
        {"later ends always restart",
         {{0s, 61s}, {62s, 200s}, {205s, 300s}, {330s, 400s}, {430s, 500s}},
         {1s, 5s, 30s, 30s, 30s}},
        {"a later end breaks the row",
         {{0s, 10s}, {11s, 20s}, {25s, 200s}, {230s, 240s}, {270s, 280s}, {310s, 320s}},
         {1s, 5s, 30s, 30s, 30s, GIVE_UP}},
        {"ten quiet minutes make the pause short again",
         {{0s, 100s}, {101s, 200s}, {205s, 800s}, {801s, 900s}, {905s, 1400s}},
         {1s, 5s, 1s, 5s, 30s}},
    };
    for (const auto& c : cases) {
        // The rule remembers earlier crashes, so each case needs a new one.
        RestartRule rule;
        std::vector<std::chrono::seconds> pauses;
        for (const End& e : c.ends) {
            const RestartDecision next = rule.after_crash(Instant{} + e.started, Instant{} + e.ended);
            pauses.push_back(next.give_up ? GIVE_UP : std::chrono::duration_cast<std::chrono::seconds>(next.pause));
        }
        EXPECT_EQ(pauses, c.pauses) << c.name;
    }
}

// The drawing process as a script of runs, each lasting a given time on the watchdog's clock.
struct Watching : ::testing::Test {
    struct Run {
        std::chrono::seconds lasts;
        ChildEnd end;
        Clock::duration silent_after = Clock::duration::max();
    };
    Result<ChildEnd> watch_through(std::vector<Run> runs) {
        // Runs are taken from the front, one for each start.
        std::deque<Run> left(runs.begin(), runs.end());
        Watch w{
            .start_child = [&](bool after_crash) -> Result<std::unique_ptr<ChildRun>> {
                // Noted before the script is looked at, so a start that then fails is listed here
                // too, while starts counts those that succeeded.
                after_crashes.push_back(after_crash);
                // A watch that restarts more often than the script expects ends in a failure here
                // and does not loop on.
                if (left.empty()) return Result<std::unique_ptr<ChildRun>>::failure("no more runs");
                ++starts;
                auto run =
                    std::make_unique<FakeRun>(now, left.front().lasts, left.front().end, left.front().silent_after);
                left.pop_front();
                return std::unique_ptr<ChildRun>(std::move(run));
            },
            .now = [&] { return now; },
            .wall_clock = [&] { return std::chrono::system_clock::time_point{} + (now - Instant{}); },
            .pause =
                [&](Clock::duration pause) {
                    pauses.push_back(pause);
                    // The pause moves the clock as well, so the next run starts after it and the
                    // times in the log include it.
                    now += pause;
                },
            .desktop_gone = [&] { return desktop_gone; },
            .diagnostic = [&](const std::string& line) { diagnostics.push_back(line); },
            .files = files,
            .version = "0.1.0",
        };
        return watch(w);
    }
    std::string log() { return testing::read_text(files.log()); }

    TempDir dir;
    CrashFiles files{dir.path() / "com.lumikin.app"};
    // The wall clock is derived from this one and begins at 1970, so the times in the log read as
    // time since the start of the test. It is not set back between two watches in one test.
    Instant now{};
    bool desktop_gone = false;
    int starts = 0;
    std::vector<Clock::duration> pauses;
    std::vector<bool> after_crashes; // as each start was told
    std::vector<std::string> diagnostics;
};

TEST_F(Watching, EndsWithTheProgramWhenItEndsOtherThanByACrash) {
    for (const ChildEnd& end : {exited(0), exited(1), signalled("SIGTERM", 15), signalled("SIGHUP", 1)}) {
        starts = 0;
        // The second run is bait: starting it would raise the count to two and change the end that
        // is reported.
        const auto last = watch_through({{5s, end}, {10s, exited(0)}});
        ASSERT_TRUE(last);
        EXPECT_EQ(describe(last.value()), describe(end));
        EXPECT_EQ(starts, 1) << describe(end);
    }
    EXPECT_FALSE(std::filesystem::exists(files.log()));
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(Watching, StartsAgainAfterACrashOrAHangAndRecordsIt) {
    const auto last =
        watch_through({{60s, signalled("SIGSEGV")}, {120s, exited(70)}, {200s, exited(0), 20s}, {900s, exited(0)}});
    ASSERT_TRUE(last);
    EXPECT_EQ(last.value().code, 0);
    EXPECT_EQ(starts, 4);
    // The first run crashes at 60 s. After a pause of 1 s the second lasts from 61 to 181 s, which
    // is 3:01. After 5 s more the third starts at 186, says its last word at 206 and is ended 15 s
    // later, at 221, which is 3:41.
    EXPECT_EQ(log(), "1970-01-01T00:01:00Z 0.1.0 SIGSEGV\n1970-01-01T00:03:01Z 0.1.0 exit status 70\n"
                     "1970-01-01T00:03:41Z 0.1.0 응답 없음\n");
    EXPECT_EQ(pauses, (std::vector<Clock::duration>{1s, 5s, 30s}));
    EXPECT_EQ(after_crashes, (std::vector<bool>{false, true, true, true}));
    ASSERT_EQ(diagnostics.size(), 3u);
    EXPECT_NE(diagnostics[0].find("다시 시작합니다 (SIGSEGV)"), std::string::npos);
    EXPECT_NE(diagnostics[2].find("다시 시작합니다 (응답 없음)"), std::string::npos);
    // Three crashes alone leave no notice: the second run lasted two minutes, so the early ends
    // were not in a row.
    EXPECT_FALSE(take_crash_notice(files));
}

TEST_F(Watching, GivesUpOnlyAtTheThirdEarlyEndInARowAndLeavesTheNotice) {
    struct Case {
        const char* name;
        std::vector<Run> runs;
        int starts;
        bool gave_up;
    };
    // A silent run is ended after 15 s, so it counts as an early end although its script gives it
    // 100 s. In the last case 61 s is just long enough to break the row, and the fourth run ends
    // normally.
    const Case cases[] = {
        {"three soon after their start",
         {{10s, signalled("SIGSEGV")}, {60s, signalled("SIGABRT")}, {5s, exited(70)}, {700s, exited(0)}},
         3,
         true},
        {"a hang among them",
         {{10s, signalled("SIGSEGV")}, {100s, exited(0), 0s}, {5s, signalled("SIGSEGV")}, {700s, exited(0)}},
         3,
         true},
        {"a longer run between",
         {{10s, signalled("SIGSEGV")}, {61s, signalled("SIGSEGV")}, {10s, signalled("SIGSEGV")}, {700s, exited(0)}},
         4,
         false},
    };
    for (const auto& c : cases) {
        starts = 0;
        diagnostics.clear();
        // The log and the notice outlast a watch, so those of the case before are cleared away;
        // otherwise the line count would add up.
        std::filesystem::remove_all(files.folder);
        const auto last = watch_through(c.runs);
        ASSERT_TRUE(last) << c.name;
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(take_crash_notice(files), c.gave_up) << c.name;
        // The crash that leads to giving up is recorded like the two before it.
        EXPECT_EQ(line_count(log()), 3u) << c.name;
        EXPECT_EQ(diagnostics.back().find("다시 시작하지 않습니다") != std::string::npos, c.gave_up) << c.name;
    }
}

#ifndef _WIN32
TEST_F(Watching, ACrashThatCannotBeRecordedIsStillAnsweredAtOnce) {
    fs::create_directories(files.folder);
    // A pipe in place of the log makes recording fail at once. The failure is reported as a
    // diagnostic of its own, and the restart still follows.
    ASSERT_EQ(::mkfifo(files.log().c_str(), 0600), 0);
    const auto last = watch_through({{5s, signalled("SIGSEGV")}, {10s, exited(0)}});
    ASSERT_TRUE(last);
    EXPECT_EQ(starts, 2);
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[0], "충돌 기록을 남길 수 없습니다: " + files.log().string() + ": 일반 파일이 아닙니다");
    EXPECT_NE(diagnostics[1].find("다시 시작합니다 (SIGSEGV)"), std::string::npos);
}
#endif

TEST_F(Watching, ACrashAsTheDesktopGoesIsTheEndOfTheSession) {
    desktop_gone = true;
    const auto last = watch_through({{5s, signalled("SIGSEGV")}, {10s, exited(0)}});
    ASSERT_TRUE(last);
    // The crash is handed back as the end of the watch, but it is neither logged nor answered with
    // a restart, since a program that loses its desktop has nowhere to draw.
    EXPECT_EQ(last.value().signal, "SIGSEGV");
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(std::filesystem::exists(files.log()));
    EXPECT_EQ(diagnostics, std::vector<std::string>{DESKTOP_GONE_TEXT});
}

TEST_F(Watching, AProcessThatCannotBeStartedIsAFailure) {
    const auto last = watch_through({{5s, signalled("SIGSEGV")}});
    // The one scripted run crashes and the restart finds the script empty. That failure is passed
    // on to the caller, not tried again.
    ASSERT_FALSE(last);
    EXPECT_EQ(starts, 1);
}

} // namespace
} // namespace lumikin
