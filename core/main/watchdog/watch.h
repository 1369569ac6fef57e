#pragma once
// Main layer: stands on all the others.
// The watchdog: runs the drawing process, ends it when it hangs, starts it again after a crash or a
// hang, and gives up only on a crash loop, leaving a notice for the next start by hand.
#include "ground/process_wide.h"
#include "ground/result.h"
#include "child_end.h"
#include "crash_record.h"
#include "heartbeat.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace lumikin {

// The line for a program that ends because its desktop went away, from whichever process sees it.
inline constexpr const char* DESKTOP_GONE_TEXT = "화면과의 연결이 끊어져 종료합니다";

struct Watch {
    // Starts the drawing process, telling it whether the last one crashed.
    std::function<Result<std::unique_ptr<ChildRun>>(bool after_crash)> start_child;
    // A clock that stops while the computer sleeps.
    std::function<Instant()> now;
    std::function<std::chrono::system_clock::time_point()> wall_clock;
    // Waits before a start again.
    std::function<void(Clock::duration)> pause;
    // The desktop session has ended: the crash was its end, not the program's.
    std::function<bool()> desktop_gone;
    std::function<void(const std::string&)> diagnostic;
    CrashFiles files;
    std::string version;
};

// Runs until the drawing process ends other than by a crash, or crashes in a loop; answers that
// last end, or why the process could not be started.
Result<ChildEnd> watch(const Watch& watch);

} // namespace lumikin
