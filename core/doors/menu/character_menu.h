#pragma once
// Doors layer: stands on every layer but main.
// The character's context menu: built fresh at every opening, and what each chosen id does.
#include "doors/host/doors_host.h"
#include "ground/menu_model.h"

#include <optional>
#include <vector>

namespace lumikin {

// Builds the menu data for the character from its settings, runtime and window state.
Result<Menu> build_character_menu(DoorsHost& host, const std::string& label);
// Sets the menu target, builds the menu and pops it up, at `at` or else at the pointer; returns
// once it is dismissed.
Status show_character_menu(DoorsHost& host, const std::string& label, std::optional<PointI> at = std::nullopt);
// Where a menu opened from the tray pops up: at the pointer (none), unless the pointer is away over
// windows the display does not show, where its position is stale: then at the tray icon where the
// tray tells where it is, else at the bottom-right corner of the primary monitor's work area.
std::optional<PointI> tray_menu_place(bool pointer_away, const std::optional<Rect>& tray_icon,
                                      const std::optional<std::vector<Monitor>>& monitors);
// A tray click: the menu of the open character whose label is smallest in byte order.
void show_tray_menu(DoorsHost& host);
// Every chosen item of any menu comes here, on the shell's main thread.
void handle_menu_event(DoorsHost& host, const std::string& id);

} // namespace lumikin
