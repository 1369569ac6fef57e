#pragma once
// Placement layer: stands on the ground.
// The host side of carrying a character: grab, follow the pointer, put down.
#include "placement/host/placement_host.h"

namespace lumikin {

void drag_start(PlacementHost& host, const std::string& label);
void drag_move(PlacementHost& host, const std::string& label);
void drag_end(PlacementHost& host, const std::string& label);
void drop_drag_on_focus_loss(PlacementHost& host, const std::string& label);

} // namespace lumikin
