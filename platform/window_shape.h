#pragma once
// Cutting a window to its picture where nothing blends translucent windows into the desktop.
#include "geometry.h"

#include <cstdint>
#include <vector>

namespace lumikin::platform {

// Whether a compositing manager blends this desktop's translucent windows.
bool compositor_running();

// The window keeps only these rectangles (window pixels, none: nothing shows), or, uncut,
// its whole rectangle again.
void cut_window(uintptr_t window, const std::vector<Rect>& keep);
void uncut_window(uintptr_t window);

} // namespace lumikin::platform
