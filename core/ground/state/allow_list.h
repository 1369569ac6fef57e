#pragma once
// Which files a page may read: paths the host handed out, compared as exact texts.
#include "host_state.h"

#include <string>
#include <vector>

namespace lumikin {

// Listed and not a network path (two leading backslashes), even when a network path was listed.
bool is_readable(HostState& state, const std::string& path);
void allow_reading(HostState& state, const std::vector<std::string>& paths);

} // namespace lumikin
