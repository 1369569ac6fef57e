#pragma once
// Checks for a newer version of the program, on a schedule and on demand from the menu.
#include "../host.h"

namespace lumikin {

// Started once at the end of setup; checks silently for the life of the program.
void update_schedule(Host& host);
// One check in the background; `interactive` shows every outcome, not only a found update.
void check_for_update(Host& host, bool interactive);

} // namespace lumikin
