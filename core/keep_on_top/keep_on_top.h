#pragma once
#include "../host.h"

namespace lumikin {

// Body of the keep-on-top thread, started once during setup.
void keep_on_top_loop(Host& host);

} // namespace lumikin
