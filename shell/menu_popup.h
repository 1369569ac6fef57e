#pragma once
// Turns the core's menu data into a native menu, shows it at the pointer and waits.
#include "ground/menu_model.h"

#include <QPoint>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace lumikin {

// A label from data (action names, gallery names, model names) as a menu shows it: "&" stays a
// character instead of marking a shortcut key, and a tab, which would start the shortcut
// column, becomes a space.
QString menu_label_text(const std::string& label);

// Shows the menu at `at` (logical global pixels), or at the pointer when none, and waits: the id of
// the chosen item, or none when the menu was dismissed.
std::optional<std::string> popup_menu_at(const Menu& menu, QWidget* owner, std::optional<QPoint> at);

} // namespace lumikin
