#pragma once
// The desktop the program runs on, asked before the toolkit starts: the toolkit ends the
// process when it cannot reach a display.
#include "environment.h"

#include <optional>
#include <string>

namespace lumikin::platform {

// Why the program cannot show windows here, or none when it can.
std::optional<std::string> display_unavailable(const Environment& env);

// Window managers on this system wrap managed windows in frames whose input region is the
// whole rectangle, so character windows must stay unmanaged for clicks to pass through.
bool character_windows_bypass_window_manager();

} // namespace lumikin::platform
