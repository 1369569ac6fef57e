#include "frames.h"

#include "window_facts.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lumikin::platform {
namespace {

using x11::WindowFacts;

constexpr uint32_t ALL_DESKTOPS = 0xFFFFFFFF;

bool has(const std::vector<xcb_atom_t>& list, xcb_atom_t atom) {
    return atom != XCB_ATOM_NONE && std::find(list.begin(), list.end(), atom) != list.end();
}

// The window manager's stacking list, or without one the root's children; front first.
std::vector<xcb_window_t> stacking_front_to_back(XcbConnection& c, bool& managed) {
    std::vector<xcb_window_t> order =
        x11::read_cardinals(c, c.root, x11::atoms(c).client_list_stacking, XCB_ATOM_WINDOW);
    managed = !order.empty();
    if (!managed) {
        xcb_generic_error_t* error = nullptr;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c.xcb, xcb_query_tree(c.xcb, c.root), &error);
        std::free(error);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            order.assign(children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
    }
    std::reverse(order.begin(), order.end()); // both lists run bottom to top
    return order;
}

// The first type a window manager knows decides; a window without one is a normal window.
bool ordinary_type(const x11::Atoms& a, const std::vector<xcb_atom_t>& types) {
    for (xcb_atom_t t : types)
        if (has(a.standard_types, t)) return t == a.type_normal || t == a.type_dialog;
    return true;
}

bool gives_frame(const x11::Atoms& a, const WindowFacts& f, bool managed, std::optional<uint32_t> current_desktop) {
    if (!f.viewable || (!managed && f.override_redirect)) return false;
    if (has(f.state, a.state_hidden) || has(f.state, a.state_fullscreen)) return false;
    if (has(f.state, a.state_max_vert) && has(f.state, a.state_max_horz)) return false;
    if (!ordinary_type(a, f.types)) return false;
    if (f.net_name.empty() && f.wm_name.empty()) return false;
    if (f.pid && *f.pid == uint32_t(getpid())) return false;
    if (f.desktop && current_desktop && *f.desktop != ALL_DESKTOPS && *f.desktop != *current_desktop) return false;
    return true;
}

} // namespace

std::vector<Rect> enumerate_frames(const std::vector<std::uintptr_t>& own_windows) {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return {};
    bool managed = false;
    std::vector<xcb_window_t> windows = stacking_front_to_back(c, managed);
    std::erase_if(windows, [&](xcb_window_t w) {
        return std::find(own_windows.begin(), own_windows.end(), std::uintptr_t(w)) != own_windows.end();
    });
    std::optional<uint32_t> current_desktop;
    if (auto d = x11::read_cardinals(c, c.root, x11::atoms(c).current_desktop, XCB_ATOM_CARDINAL); !d.empty())
        current_desktop = d[0];
    const auto facts = x11::read_facts(c, windows);
    std::vector<Rect> frames;
    for (const auto& f : facts)
        if (f && gives_frame(x11::atoms(c), *f, managed, current_desktop)) frames.push_back(f->frame);
    return frames;
}

} // namespace lumikin::platform
