#pragma once
// Placement layer: stands on the ground.
// Characters follow a change of the monitors: added, removed, resized or their work areas changed.
#include "placement/host/placement_host.h"

#include <vector>

namespace lumikin {

// A character whose window's centre lies on no monitor any more goes to the default placement,
// its feet on the floor;
// one that stood on its floor stands on its monitor's new floor. A character being dragged is
// left to the pointer. Either way the position is remembered and its wander starts afresh.
void follow_monitor_change(PlacementHost& host, const std::vector<Monitor>& before, const std::vector<Monitor>& after);

} // namespace lumikin
