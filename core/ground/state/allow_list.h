#pragma once
// Which files a page may read: paths the host handed out, compared as exact texts.
#include "ground_state.h"

#include <string>
#include <vector>

namespace lumikin {

// Listed and not a network path (two leading backslashes), even when a network path was listed.
bool is_readable(GroundState& state, const std::string& path);
void allow_reading(GroundState& state, const std::vector<std::string>& paths);

} // namespace lumikin
