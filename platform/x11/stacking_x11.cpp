#include "stacking.h"

#include "window_facts.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lumikin::platform {
namespace {

bool has(const std::vector<xcb_atom_t>& list, xcb_atom_t atom) {
    return atom != XCB_ATOM_NONE && std::find(list.begin(), list.end(), atom) != list.end();
}

// WM_CLASS holds the instance and the class, each ending in a zero byte.
std::optional<std::string> class_of(const std::string& hint) {
    const size_t end_of_instance = hint.find('\0');
    if (end_of_instance == std::string::npos) return std::nullopt;
    std::string name = hint.substr(end_of_instance + 1);
    if (const size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
    return name;
}

// The root's child that holds the window: the frame of a managed window, else the window itself.
xcb_window_t top_level_of(XcbConnection& c, xcb_window_t window) {
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c.xcb, xcb_query_tree(c.xcb, window), nullptr), &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
        if (tree->parent == tree->root) return window;
        window = tree->parent;
    }
}

void restack(XcbConnection& c, xcb_window_t window, uint16_t mask, const uint32_t* values) {
    xcb_void_cookie_t cookie = xcb_configure_window_checked(c.xcb, window, mask, values);
    std::free(xcb_request_check(c.xcb, cookie));
}

} // namespace

std::optional<ForegroundWindow> foreground_window() {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return std::nullopt;
    const x11::Atoms& a = x11::atoms(c);
    const auto active = x11::read_cardinals(c, c.root, a.active_window, XCB_ATOM_WINDOW);
    if (active.empty() || active[0] == XCB_WINDOW_NONE) return std::nullopt;
    const auto facts = x11::read_facts(c, {active[0]});
    if (!facts[0]) return std::nullopt; // gone meanwhile
    const x11::WindowFacts& f = *facts[0];
    ForegroundWindow fg;
    fg.class_name = class_of(f.wm_class);
    fg.frame = f.frame;
    fg.fullscreen = has(f.state, a.state_fullscreen);
    fg.desktop = !f.types.empty() && f.types[0] == a.type_desktop;
    return fg;
}

void raise_topmost(std::uintptr_t native_window) {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return;
    // Character windows are left unmanaged on X11, so raising them is ours to do.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    restack(c, xcb_window_t(native_window), XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void place_below(std::uintptr_t native_window, std::uintptr_t above) {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return;
    const xcb_window_t sibling = top_level_of(c, xcb_window_t(above));
    if (sibling == XCB_WINDOW_NONE || sibling == xcb_window_t(native_window)) return;
    // A sibling that is not the window's own (it went away, or is not yet framed) is refused
    // by the server, which leaves the window where it was.
    const uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
    restack(c, xcb_window_t(native_window), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

void lower_to_bottom(std::uintptr_t native_window) {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return;
    const uint32_t below = XCB_STACK_MODE_BELOW;
    restack(c, xcb_window_t(native_window), XCB_CONFIG_WINDOW_STACK_MODE, &below);
}

} // namespace lumikin::platform
