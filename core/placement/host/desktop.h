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
    virtual std::optional<ForegroundWindow> foreground_window() = 0;
    // Other applications' windows that may give ledges, front to back (empty when unreadable).
    virtual std::vector<Rect> window_frames() = 0;
};

} // namespace lumikin
