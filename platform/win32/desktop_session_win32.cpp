#include "desktop_session.h"

namespace lumikin::platform {

// Every Windows session has a desktop to show windows on, and the toolkit one platform for it.
Result<DisplayPlatform> display_platform(const Environment&) { return DisplayPlatform::AsChosen; }

std::optional<std::string> start_on_display(const Environment&) { return std::nullopt; }

bool through_xwayland() { return false; }

bool character_windows_bypass_window_manager() { return false; }

} // namespace lumikin::platform
