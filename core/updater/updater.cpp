#include "updater.h"

namespace lumikin {

// The update service is not built yet: no check runs, on the schedule or from the menu.
void update_schedule(Host&) {}
void check_for_update(Host&, bool) {}

} // namespace lumikin
