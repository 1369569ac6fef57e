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

// Whether clicks must be kept to the picture by the window's input region: a Wayland compositor
// sends XWayland no pointer motion over a window that takes no input, so a window that lets
// every click through could never learn that the pointer came back over its character.
bool input_follows_picture();
// The window takes pointer input only inside these rectangles.
void limit_input(uintptr_t window, const std::vector<Rect>& keep);

} // namespace lumikin::platform
