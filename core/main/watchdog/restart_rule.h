#pragma once
// When the watchdog starts the drawing process again after a crash, and when it stops. Only a crash
// loop stops it: three ends in a row, each soon after its start. Any other crash is answered with a
// start after a pause that grows while crashes come close together, so that the characters are
// there under the engine's own crash rate.
#include "ground/process_wide.h"

#include <array>
#include <cstddef>
#include <optional>

namespace lumikin {

inline constexpr int EARLY_ENDS_BEFORE_GIVING_UP = 3;
// An end at most this long after its start is early.
inline constexpr std::chrono::seconds EARLY_END_SPAN{60};
inline constexpr std::array<std::chrono::seconds, 3> RESTART_PAUSES{std::chrono::seconds{1}, std::chrono::seconds{5},
                                                                    std::chrono::seconds{30}};
// With no crash for this long, the next pause is the first again.
inline constexpr std::chrono::minutes QUIET_SPAN{10};

struct RestartDecision {
    bool give_up = false;
    Clock::duration pause{}; // before the next start, when not giving up
};

class RestartRule {
public:
    // Answers one crash of a process started at `started` that ended at `ended`.
    RestartDecision after_crash(Instant started, Instant ended);

private:
    int early_in_a_row_ = 0;
    std::size_t next_pause_ = 0;
    std::optional<Instant> last_end_;
};

} // namespace lumikin
