#include "cursor.h"

#include <windows.h>

namespace lumikin::platform {

// The program is per-monitor DPI aware, so the position is in physical pixels. Every place on a
// Windows desktop belongs to a window, the desktop's own at the least.
std::optional<PointerReading> pointer_reading() {
    POINT at;
    if (!GetCursorPos(&at)) return std::nullopt;
    return PointerReading{{double(at.x), double(at.y)}, true};
}

} // namespace lumikin::platform
