#pragma once
// The drawing process tells the watchdog about once a second, from its main thread, that it is
// alive. One silent for SILENCE_LIMIT is hung: it is ended and counted as a crash, so that a hang
// never keeps the characters away or the program from quitting.
#include "ground/process_wide.h"
#include "ground/result.h"
#include "child_end.h"

#include <functional>

namespace lumikin {

inline constexpr std::chrono::seconds SILENCE_LIMIT{15};

// What one wait on a running drawing process brought.
struct ChildNews {
    enum class Kind { Nothing, Word, End } kind = Kind::Nothing;
    ChildEnd end; // with End
};

// One start of the drawing process.
class ChildRun {
public:
    virtual ~ChildRun() = default;
    // Waits at most `longest` for a word from it or for its end.
    virtual Result<ChildNews> wait(Clock::duration longest) = 0;
    // Ends it at once and answers its end.
    virtual Result<ChildEnd> kill() = 0;
};

// Waits for the run to end, ending it once it has been silent for SILENCE_LIMIT by `now`: a clock
// that stops while the computer sleeps, for a suspended computer is no hang.
Result<ChildEnd> wait_for_end(ChildRun& run, const std::function<Instant()>& now);

} // namespace lumikin
