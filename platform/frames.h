#pragma once
// Other applications' top-level windows as the user sees them, for ledges. Safe to call from any thread.
#include "ground/geometry.h"

#include <cstdint>
#include <vector>

namespace lumikin::platform {

// Visible, titled, ordinary windows of other processes on the current desktop that are neither
// minimised nor maximised nor fullscreen, front to back, as their visible frames. `own_windows`
// are native handles of this program's windows, left out besides everything of this process.
std::vector<Rect> enumerate_frames(const std::vector<std::uintptr_t>& own_windows);

} // namespace lumikin::platform
