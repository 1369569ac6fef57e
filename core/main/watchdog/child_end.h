#pragma once
// How the drawing process ended, and whether that was a crash the watchdog answers with a restart.
#include <string>

namespace lumikin {

struct ChildEnd {
    bool by_signal = false; // ended by a signal (on Windows, an exception), not by itself
    int code = 0;           // its exit status, or the signal's number (the exception's code)
    // The signal by its POSIX name ("SIGSEGV"); on Windows the name of the exception's equivalent.
    std::string signal;
    // It stopped telling the watchdog it was alive and was ended for it.
    bool silent = false;
};

// A fault of the process itself (a bad memory access, an abort, ...), a kill for want of memory, a
// hang, or its own word that it gave up on its renderer. A quit, a hand-over, a failed start and the signals
// that ask a program to end are not.
bool is_crash(const ChildEnd& end);

// The end as the crash record writes it: "SIGSEGV", "exit status 70" or "응답 없음".
std::string describe(const ChildEnd& end);

} // namespace lumikin
