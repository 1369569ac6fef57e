#pragma once
// Native stacking queries Qt does not offer. Safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace lumikin::platform {

// The class of the window that has the foreground (WM_CLASS on X11), when there is one.
std::optional<std::string> foreground_window_class();
// Puts the window at the top of the topmost windows without activating, moving or resizing it.
void raise_topmost(std::uintptr_t native_window);

} // namespace lumikin::platform
