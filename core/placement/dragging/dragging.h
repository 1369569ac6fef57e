#pragma once
// Placement layer: stands on the ground.
// The host side of carrying a character: grab, follow the pointer, put down.
#include "ground/host/host.h"

namespace lumikin {

void drag_start(Host& host, const std::string& label);
void drag_move(Host& host, const std::string& label);
void drag_end(Host& host, const std::string& label);
void drop_drag_on_focus_loss(Host& host, const std::string& label);

} // namespace lumikin
