#pragma once
// Turns the core's menu data into a native menu, shows it at the pointer and waits.
#include "menu/menu_model.h"

#include <optional>
#include <string>

class QWidget;

namespace lumikin {

// The id of the chosen item, or none when the menu was dismissed.
std::optional<std::string> popup_menu_at_pointer(const Menu& menu, QWidget* owner);

} // namespace lumikin
