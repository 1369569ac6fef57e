#pragma once
// Advancing one wandering character: along its surface, through the air, onto and off ledges.
#include "placement/host/character_windows.h"
#include "wander_state.h"

namespace lumikin {

// A new state for the character as it stands now: on the floor, on a ledge under its feet,
// or falling to the floor.
WanderState create_wander_state(const WanderContext& c, uint64_t seed);
// Advances by dt seconds, moves the window when its position changes and sends `wander` when
// walking, facing or hopping changed. Moves through the air finish also when not active.
void wander_step(CharacterWindows& windows, const std::string& label, WanderState& state, const WanderContext& c,
                 double dt, bool active);

} // namespace lumikin
