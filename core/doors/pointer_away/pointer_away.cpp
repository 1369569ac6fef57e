/*
 * Works out from successive readings whether the pointer has left the windows XWayland knows, and
 * when that should close a menu. Both classes remember earlier readings, so calls must follow the
 * order of time.
 */
#include "pointer_away.h"

namespace lumikin {

bool pointer_away(const PointerReading& reading, bool through_xwayland) {
    return through_xwayland && !reading.under_a_window;
}

PointerReading PointerFreshness::judged(const PointerReading& raw) {
    if (!through_xwayland_) return raw;
    if (!raw.under_a_window) {
        away_at_ = raw.at;
        return raw;
    }
    if (away_at_ && away_at_->x == raw.at.x && away_at_->y == raw.at.y) return {raw.at, false};
    away_at_.reset();
    return raw;
}

bool MenuAwayWatch::closes(bool menu_open, const std::optional<PointerReading>& reading, Instant now) {
    if (!menu_open) {
        came_over_ = false;
        away_since_.reset();
        return false;
    }
    // An absence already being timed goes on through an unreadable moment.
    if (!reading) return false;
    if (!pointer_away(*reading, through_xwayland_)) {
        came_over_ = true;
        away_since_.reset();
        return false;
    }
    // A menu opened from a native panel starts with the pointer away: it waits for the pointer.
    if (!came_over_) return false;
    // Only the first away reading sets the start: away from 1000 ms closes at 1700 ms.
    if (!away_since_) away_since_ = now;
    return now - *away_since_ >= MENU_AWAY_CLOSE;
}

} // namespace lumikin
