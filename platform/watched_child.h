#pragma once
// The program started again as its own watched drawing process: the same file and arguments,
// marked so that it knows, ended with the process that started it, and telling it that it is alive.
#include "ground/process_wide.h"
#include "ground/result.h"
#include "main/watchdog/child_end.h"
#include "main/watchdog/heartbeat.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumikin::platform {

// How long a drawing process passed a signal to end has before it is killed.
inline constexpr std::chrono::seconds ENDING_GRACE{5};

struct Command {
    std::filesystem::path program;
    std::vector<std::string> arguments; // the first is the name it is started under
};

// This program's own file and arguments as it was started.
Command own_command(int argc, char** argv);

// True in a process that start_watched started. The mark is cleared, so that a program this one
// starts in turn (an update's new version) watches a drawing process of its own.
bool take_watched_mark();

// In the watched process, after take_watched_mark: tells the watchdog it is alive. Nothing when unwatched.
void tell_watchdog_alive();
// After take_watched_mark: whether the watchdog started this process because the last one crashed.
bool started_after_crash();

// Starts the command marked as watched, to end when this process ends however that comes. A signal
// to end this process is passed on to it and this process ends the same way once it has gone; one
// still there after ENDING_GRACE is killed.
Result<std::unique_ptr<ChildRun>> start_watched(const Command& command, bool after_crash = false);

// Waits before a start again; a signal to end this process ends it meanwhile.
void pause_before_restart(Clock::duration pause);

// A clock that stops while the computer sleeps.
Instant awake_clock();

// The status this process ends with after the watched one ended so.
int exit_status_after(const ChildEnd& end);

} // namespace lumikin::platform
