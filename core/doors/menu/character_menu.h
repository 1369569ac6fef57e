#pragma once
// Doors layer: stands on every layer but main.
// The character's context menu: built fresh at every opening, and what each chosen id does.
#include "doors/host/doors_host.h"
#include "ground/menu_model.h"

namespace lumikin {

// Builds the menu data for the character from its settings, runtime and window state.
Result<Menu> build_character_menu(DoorsHost& host, const std::string& label);
// Sets the menu target, builds the menu and pops it up; returns once it is dismissed.
Status show_character_menu(DoorsHost& host, const std::string& label);
// A tray click: the menu of the open character whose label is smallest in byte order.
void show_tray_menu(DoorsHost& host);
// Every chosen item of any menu comes here, on the shell's main thread.
void handle_menu_event(DoorsHost& host, const std::string& id);

} // namespace lumikin
