/*
 * Keeps two separate tallies over the crashes, one for giving up and one for the pause's length.
 */
#include "restart_rule.h"

#include <algorithm>

namespace lumikin {

RestartDecision RestartRule::after_crash(Instant started, Instant ended) {
    early_in_a_row_ = ended - started <= EARLY_END_SPAN ? early_in_a_row_ + 1 : 0;
    if (last_end_ && ended - *last_end_ >= QUIET_SPAN) next_pause_ = 0;
    last_end_ = ended;
    if (early_in_a_row_ >= EARLY_ENDS_BEFORE_GIVING_UP) return {true, {}};
    const Clock::duration pause = RESTART_PAUSES[next_pause_];
    // Stays on the last entry: crashes close together pause 1, 5, 30, 30 s.
    next_pause_ = std::min(next_pause_ + 1, RESTART_PAUSES.size() - 1);
    return {false, pause};
}

} // namespace lumikin
