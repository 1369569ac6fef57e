#pragma once
// The program's first process is a small watchdog over the one that draws: it loads no toolkit,
// starts the same program again marked as watched, and starts it once more after a crash.

#include <optional>

namespace lumikin {

// In the first process: watches until the drawing process ends for good and answers the status
// to end with. None in the watched process itself, or when no watched process can be started
// (then this process draws, unwatched).
std::optional<int> watch_drawing_process(int argc, char** argv);

} // namespace lumikin
