#pragma once
// Chromium switches that depend on the operating system, added to the webview's own.
#include <string>
#include <vector>

namespace lumikin::platform {

std::vector<std::string> system_webengine_switches();

} // namespace lumikin::platform
