#include "cursor.h"

#include <windows.h>

namespace lumikin::platform {

// The program is per-monitor DPI aware, so the position is in physical pixels.
std::optional<PhysicalPoint> cursor_position() {
    POINT at;
    if (!GetCursorPos(&at)) return std::nullopt;
    return PhysicalPoint{double(at.x), double(at.y)};
}

} // namespace lumikin::platform
