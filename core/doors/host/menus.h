#pragma once
// The context menu and the tray icon the user reaches the program through.
#include "ground/menu_model.h"
#include "ground/result.h"

#include <optional>
#include <string>

namespace lumikin {

class Menus {
public:
    virtual ~Menus() = default;
    // Pops the menu up at `at` (physical pixels), or at the pointer when none; returns once the menu
    // is dismissed, and the choice goes to the menu-event handler.
    virtual Status popup_menu(const std::string& label, const Menu& menu, std::optional<PointI> at) = 0;
    // Tray icon "tray" with this tooltip; its clicks reach the tray handler.
    virtual Status create_tray_icon(const std::string& tooltip) = 0;
    // Where the tray shows the icon (physical pixels), when the tray says so.
    virtual std::optional<Rect> tray_icon_rect() = 0;
};

} // namespace lumikin
