#pragma once
// What the desktop publishes of the room its panels keep free, in physical pixels of the virtual
// desktop. Safe to call from any thread.
#include "placement/work_areas/work_areas.h"

namespace lumikin::platform {

// Empty where nothing can be read: every monitor then keeps what the toolkit says of it.
PanelReport read_panel_report();

} // namespace lumikin::platform
