#include "window_shape.h"

namespace lumikin::platform {

// The desktop window manager always blends layered windows: nothing is ever cut.
bool compositor_running() { return true; }

void cut_window(uintptr_t, const std::vector<Rect>&) {}

void uncut_window(uintptr_t) {}

// Windows routes the pointer by the window's own hit test.
bool input_follows_picture() { return false; }

void limit_input(uintptr_t, const std::vector<Rect>&) {}

} // namespace lumikin::platform
