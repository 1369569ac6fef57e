#pragma once
// Main layer: stands on all the others.
// The setup step: open the remembered characters, create the tray icon, start the background work.
#include "main/host.h"

#include <string>
#include <vector>

namespace lumikin {

// The character labels under "fenns" with the lowest numbers, at most the character limit, in
// byte order; fenn-1 when there are none.
std::vector<std::string> labels_to_open(const Settings& settings);

// Runs once on the shell's main thread after the shared state exists. The first window or tray
// failure ends setup with that failure; later labels are not opened.
Status run_setup(Host& host, const std::vector<std::string>& labels);

} // namespace lumikin
