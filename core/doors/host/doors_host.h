#pragma once
// Doors layer: stands on every layer but main.
// What the doors' operations work with: a character's host, the menus, the model dialog and
// the autostart switch.
#include "autostart.h"
#include "character/host/character_host.h"
#include "menus.h"
#include "model_dialog.h"

namespace lumikin {

struct DoorsHost : CharacterHost {
    Menus& menus;
    ModelDialog& model_dialog;
    Autostart& autostart;
};

} // namespace lumikin
