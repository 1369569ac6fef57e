#pragma once
// Main layer: stands on all the others.
// Everything the core needs from the desktop shell, in one: the Qt shell implements it and
// tests fake it, and each layer is handed only its own part of it.
#include "character/host/folders.h"
#include "character/host/messages.h"
#include "character/host/replacement.h"
#include "character/host/stacking.h"
#include "doors/host/autostart.h"
#include "doors/host/menus.h"
#include "doors/host/model_dialog.h"
#include "ground/host/diagnostics.h"
#include "ground/host/program.h"
#include "placement/host/character_windows.h"
#include "placement/host/desktop.h"

namespace lumikin {

class Shell : public Diagnostics,
              public Program,
              public CharacterWindows,
              public Desktop,
              public Stacking,
              public Messages,
              public Folders,
              public Replacement,
              public Menus,
              public ModelDialog,
              public Autostart {};

} // namespace lumikin
