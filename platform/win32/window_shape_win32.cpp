#include "window_shape.h"

namespace lumikin::platform {

// The desktop window manager always blends layered windows: nothing is ever cut.
bool compositor_running() { return true; }

void cut_window(uintptr_t, const std::vector<Rect>&) {}

void uncut_window(uintptr_t) {}

} // namespace lumikin::platform
