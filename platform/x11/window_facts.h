#pragma once
// What top-level windows say about themselves, read over the platform layer's X connection.
#include "ground/geometry.h"
#include "xcb_connection.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumikin::platform::x11 {

struct Atoms {
    xcb_atom_t client_list_stacking, active_window, current_desktop, wm_desktop, wm_pid, wm_name, utf8_string, wm_state,
        state_hidden, state_max_vert, state_max_horz, state_fullscreen, wm_window_type, type_normal, type_dialog,
        type_desktop, frame_extents, gtk_frame_extents;
    std::vector<xcb_atom_t> standard_types; // every _NET_WM_WINDOW_TYPE_* a window manager knows
};

// Interned on first use; call with the connection's lock held.
const Atoms& atoms(XcbConnection& c);

// What one top-level window says about itself; none when it went away meanwhile.
struct WindowFacts {
    bool viewable = false, override_redirect = false;
    std::vector<xcb_atom_t> state, types;
    std::string net_name, wm_name, wm_class;
    std::optional<uint32_t> pid, desktop;
    Rect frame; // root-relative, grown by the window manager's frame, less client-side shadows
};

// The facts of all the windows at once, in one round of requests; call with the lock held.
std::vector<std::optional<WindowFacts>> read_facts(XcbConnection& c, const std::vector<xcb_window_t>& windows);
// A CARDINAL or WINDOW list property of the window (empty when missing); call with the lock held.
std::vector<uint32_t> read_cardinals(XcbConnection& c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
// The same property of many windows in one round of requests, in their order; call with the lock held.
std::vector<std::vector<uint32_t>> read_cardinals_of(XcbConnection& c, const std::vector<xcb_window_t>& windows,
                                                     xcb_atom_t name, xcb_atom_t type);
// An atom by name, none when the server has never heard of it; call with the lock held.
xcb_atom_t existing_atom(XcbConnection& c, const std::string& name);

} // namespace lumikin::platform::x11
