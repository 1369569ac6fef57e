#include "window_shape.h"

#include "desktop_session.h"
#include "xcb_connection.h"

#include <xcb/shape.h>

#include <cstdlib>
#include <string>

namespace lumikin::platform {
namespace {

// The selection a compositing manager holds on its screen while it runs.
xcb_atom_t compositor_selection(XcbConnection& c) {
    static const xcb_atom_t atom = [&]() -> xcb_atom_t {
        const std::string name = "_NET_WM_CM_S" + std::to_string(c.screen_number);
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c.xcb, xcb_intern_atom(c.xcb, 0, uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }();
    return atom;
}

void set_shape(xcb_shape_kind_t kind, uintptr_t window, const std::vector<Rect>& keep) {
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(keep.size());
    for (const Rect& r : keep) rects.push_back({int16_t(r.x), int16_t(r.y), uint16_t(r.width), uint16_t(r.height)});
    XcbConnection& c = xcb_connection();
    std::lock_guard hold(c.lock);
    if (!c.usable()) return;
    xcb_shape_rectangles(c.xcb, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, xcb_window_t(window), 0, 0,
                         uint32_t(rects.size()), rects.data());
    xcb_flush(c.xcb);
}

} // namespace

bool compositor_running() {
    // The Wayland compositor blends every XWayland window.
    if (through_xwayland()) return true;
    XcbConnection& c = xcb_connection();
    std::lock_guard hold(c.lock);
    // Without an answer the window stays as it is: uncut.
    if (!c.usable()) return true;
    const xcb_atom_t selection = compositor_selection(c);
    if (selection == XCB_ATOM_NONE) return true;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c.xcb, xcb_get_selection_owner(c.xcb, selection), nullptr);
    const bool running = !reply || reply->owner != XCB_NONE;
    std::free(reply);
    return running;
}

void cut_window(uintptr_t window, const std::vector<Rect>& keep) { set_shape(XCB_SHAPE_SK_BOUNDING, window, keep); }

bool input_follows_picture() { return through_xwayland(); }

void limit_input(uintptr_t window, const std::vector<Rect>& keep) { set_shape(XCB_SHAPE_SK_INPUT, window, keep); }

void uncut_window(uintptr_t window) {
    XcbConnection& c = xcb_connection();
    std::lock_guard hold(c.lock);
    if (!c.usable()) return;
    xcb_shape_mask(c.xcb, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xcb_window_t(window), 0, 0, XCB_NONE);
    xcb_flush(c.xcb);
}

} // namespace lumikin::platform
