#include "child_end.h"

#include "ground/exit_status.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumikin {
namespace {

// What a process does to itself when it goes wrong; TERM, INT and HUP come from someone else. KILL
// is the kernel's answer to a process that took too much memory; an end the watchdog was told of
// never comes here as KILL, since the watchdog passes those signals on and ends with them.
constexpr std::array<std::string_view, 7> CRASH_SIGNALS = {"SIGSEGV", "SIGBUS",  "SIGILL", "SIGFPE",
                                                           "SIGABRT", "SIGTRAP", "SIGKILL"};

} // namespace

bool is_crash(const ChildEnd& end) {
    if (end.silent) return true;
    if (end.by_signal) return std::find(CRASH_SIGNALS.begin(), CRASH_SIGNALS.end(), end.signal) != CRASH_SIGNALS.end();
    return end.code == EXIT_STATUS_RENDERER_GAVE_UP;
}

std::string describe(const ChildEnd& end) {
    if (end.silent) return "응답 없음";
    if (!end.by_signal) return "exit status " + std::to_string(end.code);
    return end.signal.empty() ? "signal " + std::to_string(end.code) : end.signal;
}

} // namespace lumikin
