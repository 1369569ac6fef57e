/*
 * Runs real child processes under the watchdog and checks what it learns of their end, how signals
 * pass between the two, and where the state folder lies. run_watched drains the news from a
 * started child until its end arrives, and expect_ends holds that end against a table row.
 * ForkedWatchdog puts the watchdog in a process of its own, so that a test can kill it and see
 * what becomes of the watched one.
 */
#include "app_folders.h"
#include "fake_environment.h"
#include "temp_dir.h"
#include "watched_child.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#ifdef _WIN32
#include "win32/command_line_win32.h"
#include "win32/utf8_win32.h"

#include <windows.h>

#include <shellapi.h>
#else
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lumikin {
namespace {

namespace fs = std::filesystem;
using testing::environment;

struct EndCase {
    const char* name;
    platform::Command command;
    bool by_signal;
    const char* signal;
    int exit_status; // what the watchdog then ends with
    bool crash;
};

// Starts the command and waits for its end, whatever it says meanwhile.
Result<ChildEnd> run_watched(const platform::Command& command) {
    // A failed start and a failed wait both become this function's failure. The hour bounds one
    // wait, not the whole run, so the command has to end by itself or be ended from outside.
    auto run = platform::start_watched(command);
    if (!run) return Result<ChildEnd>::failure(run.error());
    for (;;) {
        const auto news = run.value()->wait(std::chrono::hours(1));
        if (!news) return Result<ChildEnd>::failure(news.error());
        if (news.value().kind == ChildNews::Kind::End) return news.value().end;
    }
}

void expect_ends(const EndCase& c) {
    const auto end = run_watched(c.command);
    // ASSERT returns from this helper alone, so the caller's loop still goes on to the next row.
    ASSERT_TRUE(end) << c.name << ": " << end.error();
    EXPECT_EQ(end.value().by_signal, c.by_signal) << c.name;
    EXPECT_EQ(end.value().signal, c.signal) << c.name;
    EXPECT_EQ(platform::exit_status_after(end.value()), c.exit_status) << c.name;
    EXPECT_EQ(is_crash(end.value()), c.crash) << c.name;
}

TEST(WatchedChild, TheMarkIsTakenOnce) {
    // The variable is set for the whole test process, so later tests of the same run see what is
    // left of it; IsMarkedAndLeavesThisProcessUnmarked expects it gone.
    const auto mark = [](const char* value) {
#ifdef _WIN32
        _putenv_s("LUMIKIN_WATCHED", value);
#else
        setenv("LUMIKIN_WATCHED", value, 1);
#endif
    };
    mark("1");
    EXPECT_TRUE(platform::take_watched_mark());
    EXPECT_FALSE(platform::take_watched_mark());
    mark("yes");
    EXPECT_FALSE(platform::take_watched_mark());
}

TEST(WatchedChild, AProgramThatCannotBeStartedIsAFailureNamingIt) {
    const auto end = run_watched({"/no/such/program", {"program"}});
    ASSERT_FALSE(end);
    EXPECT_NE(end.error().find("program"), std::string::npos) << end.error();
}

#ifndef _WIN32
// The limit of 0 keeps children that die of SIGSEGV or SIGABRT from writing core files.
platform::Command shell(const std::string& script) { return {"/bin/sh", {"sh", "-c", "ulimit -c 0; " + script}}; }

TEST(WatchedChild, ReportsHowTheProcessEnded) {
    // $$ is the shell's own pid, so the watched process itself dies of the signal. The status is
    // then 128 plus the signal's number: SIGKILL is 9 and gives 137.
    const EndCase cases[] = {
        {"quit", shell("exit 0"), false, "", 0, false},
        {"the renderer given up", shell("exit 70"), false, "", 70, true},
        {"a bad memory access", shell("kill -SEGV $$"), true, "SIGSEGV", 128 + SIGSEGV, true},
        {"an abort", shell("kill -ABRT $$"), true, "SIGABRT", 128 + SIGABRT, true},
        {"ended by the session", shell("kill -TERM $$"), true, "SIGTERM", 128 + SIGTERM, false},
        {"killed for want of memory", shell("kill -KILL $$"), true, "SIGKILL", 128 + SIGKILL, true},
    };
    for (const auto& c : cases) expect_ends(c);
}

TEST(WatchedChild, IsMarkedAndLeavesThisProcessUnmarked) {
    const auto end = run_watched(shell("test \"$LUMIKIN_WATCHED\" = 1"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value().code, 0);
    EXPECT_EQ(std::getenv("LUMIKIN_WATCHED"), nullptr);
}

// A watchdog in a process of its own over a script that runs `ready`, writes its pid to the file
// "pid" and runs `then`.
struct ForkedWatchdog {
    // ready is put straight before the echo, so it is either empty or ends in a separator. A trap
    // it sets is in place before the pid is published.
    ForkedWatchdog(const testing::TempDir& dir, const std::string& ready, const std::string& then) {
        // Orphans come to this process, which can then see how the watched one ended.
        EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const std::string pid_file = (dir.path() / "pid").string();
        watchdog = fork();
        // The pid goes to a .part file that is then renamed, so the polling parent finds either no
        // file or a complete number.
        if (watchdog == 0) {
            (void)run_watched(shell(ready + "echo $$ > " + pid_file + ".part && mv " + pid_file + ".part " + pid_file +
                                    " && " + then));
            // _exit skips the exit handlers and buffered output copied from the test runner at the
            // fork.
            _exit(0);
        }
        while (!(std::ifstream(pid_file) >> watched)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_t watchdog = 0, watched = 0;
};

TEST(WatchedChild, EndsWhenTheWatchdogIsKilled) {
    testing::TempDir dir;
    ForkedWatchdog forked(dir, "", "exec sleep 60");
    // SIGKILL cannot be caught, so the watchdog has no chance to pass anything on, yet the watched
    // sleep must die too. The second waitpid works because the orphan was handed to this process.
    kill(forked.watchdog, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(forked.watchdog, &status, 0), forked.watchdog);
    ASSERT_EQ(waitpid(forked.watched, &status, 0), forked.watched);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST(WatchedChild, ASignalToEndTheWatchdogIsPassedOnAndItEndsOnlyAfterTheWatchedOne) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        testing::TempDir dir;
        // The trap writes this file, so its content proves that the watched shell got the signal.
        // The sleep runs in the background under wait because a shell puts off a trap until a
        // foreground command ends; the braces keep the & from taking the whole && chain along.
        const std::string got = (dir.path() / "got").string();
        // SIGKILL for the sleep: a signal the shell's trap would catch could reach the sleep's
        // process before it has let go of the trap and run sleep, and be lost; the sleep would then
        // hold this test's output open for its full minute.
        ForkedWatchdog forked(dir, "trap 'kill -KILL $!; echo yes > " + got + "; exit 3' TERM INT HUP; ",
                              "{ sleep 60 & wait $!; }");
        kill(forked.watchdog, signal);
        int status = 0;
        ASSERT_EQ(waitpid(forked.watchdog, &status, 0), forked.watchdog);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        // Gone and reaped by the watchdog before it ended, after being told.
        EXPECT_NE(kill(forked.watched, 0), 0) << signal;
        std::string said;
        EXPECT_TRUE(std::ifstream(got) >> said) << signal;
    }
}

TEST(WatchedChild, OneThatDoesNotEndWhenPassedTheSignalIsKilledAndTheWatchdogStillEnds) {
    struct Case {
        const char* name;
        const char* ready;
        bool stop; // stopped before the signal comes
    };
    // An ignored signal stays ignored across exec, so the sleep does not react to SIGTERM either.
    // A stopped process keeps SIGTERM pending until it is continued. SIGKILL works on both.
    const Case cases[] = {
        {"ignores it", "trap '' TERM INT HUP; ", false},
        {"stopped", "", true},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        ForkedWatchdog forked(dir, c.ready, "exec sleep 60");
        if (c.stop) kill(forked.watched, SIGSTOP);
        kill(forked.watchdog, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(forked.watchdog, &status, 0), forked.watchdog) << c.name;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << c.name << ": " << status;
        EXPECT_NE(kill(forked.watched, 0), 0) << c.name << ": still there";
    }
}

TEST(WatchedChild, ItsWordsReachTheWatchdogAndItCanBeKilled) {
    const auto run = platform::start_watched(shell("printf x >&$LUMIKIN_HEARTBEAT_FD; exec sleep 60"));
    ASSERT_TRUE(run) << run.error();
    const auto said = run.value()->wait(std::chrono::seconds(30));
    ASSERT_TRUE(said) << said.error();
    EXPECT_EQ(said.value().kind, ChildNews::Kind::Word);
    // The wait before used the word up, so a silent child now gives Nothing, which is not a
    // failure.
    const auto quiet = run.value()->wait(std::chrono::milliseconds(50));
    ASSERT_TRUE(quiet) << quiet.error();
    EXPECT_EQ(quiet.value().kind, ChildNews::Kind::Nothing);
    const auto end = run.value()->kill();
    ASSERT_TRUE(end) << end.error();
    EXPECT_EQ(end.value().signal, "SIGKILL");
}

TEST(StateFolder, FollowsXdgStateHome) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path folder;
    };
    const Case cases[] = {
        {"home only", {{"HOME", "/home/u"}}, "/home/u/.local/state/com.lumikin.app"},
        {"XDG_STATE_HOME", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/st"}}, "/st/com.lumikin.app"},
        {"a relative one is ignored",
         {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "st"}},
         "/home/u/.local/state/com.lumikin.app"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::state_folder(environment(c.env)), c.folder) << c.name;
}
#else
platform::Command cmd(std::vector<std::string> words) {
    words.insert(words.begin(), {"cmd", "/c"});
    return {"C:\\windows\\system32\\cmd.exe", words};
}

TEST(WatchedChild, ReportsHowTheProcessEnded) {
    // The negative codes are status values read as a signed int: 0xC0000005 − 2^32 = -1073741819.
    // Such a code is given a signal's name, but the exit status stays the code itself, with no 128
    // added.
    const EndCase cases[] = {
        {"quit", cmd({"exit", "0"}), false, "", 0, false},
        {"the renderer given up", cmd({"exit", "70"}), false, "", 70, true},
        {"an access violation", cmd({"exit", "-1073741819"}), true, "SIGSEGV", int(0xC0000005), true},
        {"a fail-fast abort", cmd({"exit", "-1073740791"}), true, "SIGABRT", int(0xC0000409), true},
        {"ended from outside", cmd({"exit", "1"}), false, "", 1, false},
    };
    for (const auto& c : cases) expect_ends(c);
}

TEST(WatchedChild, IsMarkedAndLeavesThisProcessUnmarked) {
    const auto end = run_watched(cmd({"if", "%LUMIKIN_WATCHED%==1", "(exit", "0)", "else", "(exit", "1)"}));
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value().code, 0);
    EXPECT_EQ(std::getenv("LUMIKIN_WATCHED"), nullptr);
}

TEST(CommandLine, ReadsBackAsTheSameArguments) {
    // In the third list the empty argument must still appear, as "", and a backslash before a
    // closing quote must be doubled or it would escape the quote. These stand after a plain first
    // word because CommandLineToArgvW reads the program name by other rules.
    const std::vector<std::string> cases[] = {
        {"lumikin.exe"},
        {"C:\\Program Files\\Lumikin\\lumikin.exe", "--replaced-version", "C:\\Users\\사용자 이름\\versions\\0.1.0"},
        {"a", "", "quote\"inside", "trailing\\", "trailing space\\", "\\\\server\\share\\", "tab\there"},
    };
    for (const auto& arguments : cases) {
        int count = 0;
        wchar_t** read = CommandLineToArgvW(platform::command_line(arguments).c_str(), &count);
        ASSERT_NE(read, nullptr);
        std::vector<std::string> back;
        for (int i = 0; i < count; ++i) back.push_back(platform::utf8_from_wide(read[i]));
        LocalFree(read);
        EXPECT_EQ(back, arguments);
    }
}

TEST(StateFolder, IsInTheLocalApplicationData) {
    EXPECT_EQ(platform::state_folder(environment(
                  {{"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"}, {"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}})),
              fs::path("C:\\Users\\u\\AppData\\Local") / "com.lumikin.app");
    EXPECT_EQ(platform::state_folder(environment({{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}})),
              fs::path("C:\\Users\\u\\AppData\\Roaming") / "com.lumikin.app");
}
#endif

} // namespace
} // namespace lumikin
