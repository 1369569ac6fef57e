#pragma once
// The window that has the foreground, as far as the platform can read it.
#include "ground/geometry.h"

#include <optional>
#include <string>

namespace lumikin {

struct ForegroundWindow {
    std::optional<std::string> class_name; // the Win32 class, WM_CLASS on X11
    std::optional<Rect> frame;             // physical pixels
    bool fullscreen = false;               // the window itself says so (X11's fullscreen state)
    bool desktop = false;                  // the desktop behind all windows, never fullscreen
};

} // namespace lumikin
