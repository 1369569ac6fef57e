#pragma once
#include "../host.h"

namespace lumikin {

// Body of the wander thread, started once during setup after the program-start instant.
void wander_loop(Host& host);

} // namespace lumikin
