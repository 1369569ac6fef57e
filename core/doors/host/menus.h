#pragma once
// The context menu and the tray icon the user reaches the program through.
#include "ground/menu_model.h"
#include "ground/result.h"

#include <string>

namespace lumikin {

class Menus {
public:
    virtual ~Menus() = default;
    // Returns once the menu is dismissed; the choice goes to the menu-event handler.
    virtual Status popup_menu(const std::string& label, const Menu& menu) = 0;
    // Tray icon "tray" with this tooltip; its clicks reach the tray handler.
    virtual Status create_tray_icon(const std::string& tooltip) = 0;
};

} // namespace lumikin
