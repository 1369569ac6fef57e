#pragma once
// Through XWayland the X pointer stops where it last was over an X window while the user points
// at native Wayland windows, and XWayland then names no window under it: such a reading says
// only that the pointer is away, over windows the program cannot see. XWayland may name a window
// there again while the pointer is still away: one mapped or moved under that spot, or the last
// X window the pointer crossed.
#include "ground/pointer_reading.h"
#include "ground/process_wide.h"

#include <chrono>
#include <optional>

namespace lumikin {

// Whether the reading puts the pointer over no window of the display while native windows, which
// the display does not show, may lie under it. A plain X desktop's root is a place like any other.
bool pointer_away(const PointerReading& reading, bool through_xwayland);

// Turns raw readings into what they say of the pointer. Once a reading through XWayland has named
// no window at a spot, later readings at that same spot are as stale, whatever window they name:
// only XWayland's pointer moving shows the pointer back over its windows.
class PointerFreshness {
public:
    explicit PointerFreshness(bool through_xwayland) : through_xwayland_(through_xwayland) {}

    // The reading as the program takes it: a stale one names no window.
    PointerReading judged(const PointerReading& raw);

private:
    bool through_xwayland_;
    std::optional<PointF> away_at_; // where XWayland last named no window, while its pointer stays there
};

// XWayland hears nothing of a click on a native window, so a menu open there never learns of the
// click that should close it. It closes instead once the pointer, having come over the display's
// windows since the menu opened, has stayed away this long: a short slip off the menu's edge
// leaves it open.
inline constexpr std::chrono::milliseconds MENU_AWAY_CLOSE{700};

class MenuAwayWatch {
public:
    explicit MenuAwayWatch(bool through_xwayland) : through_xwayland_(through_xwayland) {}

    // Takes one reading (none: unreadable, changes nothing); true when the open menus are to close.
    bool closes(bool menu_open, const std::optional<PointerReading>& reading, Instant now);

private:
    bool through_xwayland_;
    bool came_over_ = false; // the pointer has been over the display's windows since the menu opened
    std::optional<Instant> away_since_;
};

} // namespace lumikin
