#pragma once
// Native stacking queries Qt does not offer. Safe to call from any thread.
#include "placement/host/foreground.h"

#include <cstdint>
#include <optional>

namespace lumikin::platform {

// The window that has the foreground, when there is one.
std::optional<ForegroundWindow> foreground_window();
// Puts the window at the top of the topmost windows without activating, moving or resizing it.
void raise_topmost(std::uintptr_t native_window);
// Puts the window right below the top-level window that holds `above` (its frame, where a window
// manager gave it one), without activating, moving or resizing it.
void place_below(std::uintptr_t native_window, std::uintptr_t above);
// Puts the window below all others, without activating, moving or resizing it.
void lower_to_bottom(std::uintptr_t native_window);

} // namespace lumikin::platform
