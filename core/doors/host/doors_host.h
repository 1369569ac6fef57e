#pragma once
// Doors layer: stands on every layer but main.
// What the doors' operations work with: a character's host, the doors' state, the menus, the model dialog and
// the autostart switch.
#include "autostart.h"
#include "character/host/character_host.h"
#include "doors_state.h"
#include "menus.h"
#include "model_dialog.h"

namespace lumikin {

struct DoorsHost : CharacterHost {
    DoorsState& doors_state;
    Menus& menus;
    ModelDialog& model_dialog;
    Autostart& autostart;
};

} // namespace lumikin
