#pragma once
// The watchdog: runs the drawing process, starts it again after a crash, and gives up after the
// third crash within ten minutes, leaving a notice for the next start by hand.
#include "../process_wide.h"
#include "../result.h"
#include "child_end.h"
#include "crash_record.h"

#include <chrono>
#include <functional>
#include <string>

namespace lumikin {

inline constexpr int CRASHES_BEFORE_GIVING_UP = 3;
inline constexpr std::chrono::minutes CRASH_SPAN{10};

// The line for a program that ends because its desktop went away, from whichever process sees it.
inline constexpr const char* DESKTOP_GONE_TEXT = "화면과의 연결이 끊어져 종료합니다";

struct Watch {
    // Starts the drawing process and answers how it ended.
    std::function<Result<ChildEnd>()> run_child;
    std::function<Instant()> now;
    std::function<std::chrono::system_clock::time_point()> wall_clock;
    // The desktop session has ended: the crash was its end, not the program's.
    std::function<bool()> desktop_gone;
    std::function<void(const std::string&)> diagnostic;
    CrashFiles files;
    std::string version;
};

// Runs until the drawing process ends other than by a crash, or the crashes come too fast;
// answers that last end, or why the process could not be started.
Result<ChildEnd> watch(const Watch& watch);

} // namespace lumikin
