#pragma once
// The desktop the program runs on, asked before the toolkit starts: the toolkit ends the
// process when it cannot reach a display.
#include "main/display_choice.h"
#include "environment.h"

#include <optional>
#include <string>

namespace lumikin::platform {

// The toolkit platform this session calls for, or why the program cannot show windows here.
Result<DisplayPlatform> display_platform(const Environment& env);

// Sets the process up to start on that platform; answers why it cannot start, or none.
std::optional<std::string> start_on_display(const Environment& env);

// Whether the program's windows live on XWayland in a Wayland session, beside native windows the
// X display does not show.
bool through_xwayland();

// Window managers on this system wrap managed windows in frames whose input region is the
// whole rectangle, so character windows must stay unmanaged for clicks to pass through.
bool character_windows_bypass_window_manager();

} // namespace lumikin::platform
