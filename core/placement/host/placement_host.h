#pragma once
// Placement layer: stands on the ground.
// What placement's operations work with: the ground's host, the character windows and the desktop.
#include "character_windows.h"
#include "desktop.h"
#include "ground/host/ground_host.h"

namespace lumikin {

struct PlacementHost : GroundHost {
    CharacterWindows& windows;
    Desktop& desktop;
};

} // namespace lumikin
