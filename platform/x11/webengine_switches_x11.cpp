#include "webengine_switches.h"

#include <unistd.h>

namespace lumikin::platform {

std::vector<std::string> system_webengine_switches() {
    // Chromium's sandbox refuses to start as root.
    if (geteuid() == 0) return {"--no-sandbox"};
    return {};
}

} // namespace lumikin::platform
