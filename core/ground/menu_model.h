#pragma once
// The context menu as plain data: the core builds it, the shell turns it into native items.
#include <string>
#include <vector>

namespace lumikin {

struct MenuItem {
    enum class Kind { Plain, Check, Submenu, Separator };
    Kind kind = Kind::Plain;
    std::string id; // empty for submenus and separators
    std::string label;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> children; // submenus only

    static MenuItem plain(std::string id, std::string label, bool enabled = true) {
        return {Kind::Plain, std::move(id), std::move(label), enabled, false, {}};
    }
    static MenuItem check(std::string id, std::string label, bool checked) {
        return {Kind::Check, std::move(id), std::move(label), true, checked, {}};
    }
    static MenuItem submenu(std::string label, std::vector<MenuItem> children) {
        return {Kind::Submenu, {}, std::move(label), true, false, std::move(children)};
    }
    static MenuItem separator() { return {Kind::Separator, {}, {}, true, false, {}}; }
};

using Menu = std::vector<MenuItem>;

} // namespace lumikin
