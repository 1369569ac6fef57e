#pragma once
// Where a window goes once its page first tells where the character's feet are.
#include "placement/host/placement_host.h"

#include <string>

namespace lumikin {

// A window that stood on the floor before its feet were known, by its bottom edge (the default
// placement) or near enough by its feet (a remembered place), now stands on the floor by its
// feet, and so does one the window system put elsewhere than it was opened; any other stays.
// Either way settings that remember a place for the window then hold where it is.
void stand_on_first_foot_ratio(PlacementHost& host, const std::string& label);

} // namespace lumikin
