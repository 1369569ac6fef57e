#pragma once
// Exit statuses the program's processes give each other a meaning for.

namespace lumikin {

// The drawing process lost its renderer too often to bring it back itself; the watchdog that
// started it takes this for a crash and starts it again.
inline constexpr int EXIT_STATUS_RENDERER_GAVE_UP = 70;

} // namespace lumikin
