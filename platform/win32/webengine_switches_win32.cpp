#include "webengine_switches.h"

namespace lumikin::platform {

// Windows needs nothing beyond the webview's own switches.
std::vector<std::string> system_webengine_switches() { return {}; }

} // namespace lumikin::platform
