#include "desktop_session.h"

namespace lumikin::platform {

// Every Windows session has a desktop to show windows on.
std::optional<std::string> display_unavailable(const Environment&) { return std::nullopt; }

bool character_windows_bypass_window_manager() { return false; }

} // namespace lumikin::platform
