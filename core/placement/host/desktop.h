#pragma once
// The desktop around the characters, as the shell reads it: monitors, the pointer, and other
// applications' windows.
#include "foreground.h"
#include "ground/geometry.h"

#include <optional>
#include <vector>

namespace lumikin {

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual std::optional<std::vector<Monitor>> monitors() = 0; // the system's primary first
    virtual std::optional<PointF> cursor_position() = 0;        // physical screen pixels
    // Whether the pointer is over windows the display does not show (native windows of a Wayland
    // session): cursor_position is then only where the display last saw it.
    virtual bool pointer_away() = 0;
    virtual std::optional<ForegroundWindow> foreground_window() = 0;
    // Other applications' windows that may give ledges, front to back (empty when unreadable).
    virtual std::vector<Rect> window_frames() = 0;
    // Whether window_frames can show every window the user sees. Not so in a Wayland session, where
    // the program sees X windows only, and a native window may cover any of them.
    virtual bool sees_every_window() = 0;
};

} // namespace lumikin
