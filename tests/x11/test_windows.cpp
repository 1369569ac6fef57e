/*
 * Creates real X11 windows for tests, asks the window manager to change them and reads back what
 * became of them. Requests to the window manager go out as client messages to the root window, and
 * nothing here waits for it to act. A test therefore sends a request and then polls has_state() or
 * frame_of() through wait_until(). The windows made are remembered in made_ so that the destructor
 * can remove those still left.
 */
#include "test_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace lumikin::testing::x11 {

TestDesktop::TestDesktop() {
    int screen = 0;
    xcb_ = xcb_connect(nullptr, &screen);
    // xcb_connect() reports failure through the connection's error state, not a null pointer. Such
    // a connection must still be released, which the destructor does.
    if (xcb_connection_has_error(xcb_)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(xcb_));
    for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
    if (it.rem) root_ = it.data->root;
}

TestDesktop::~TestDesktop() {
    for (xcb_window_t w : made_) xcb_destroy_window(xcb_, w);
    xcb_flush(xcb_);
    xcb_disconnect(xcb_);
}

bool TestDesktop::connected() const { return root_ != 0 && !xcb_connection_has_error(xcb_); }

// Costs a round trip per call. The 0 asks the server to create a name it doesn't know yet; a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t TestDesktop::atom(const char* name) {
    auto* r = xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Sets the properties before mapping, since a window manager reads them when it takes the window
// over. Returns once the requests are sent, so the window may not be on screen yet.
xcb_window_t TestDesktop::create(const WindowOptions& o) {
    const xcb_window_t w = xcb_generate_id(xcb_);
    const uint32_t values[] = {0x808080};
    xcb_create_window(xcb_, XCB_COPY_FROM_PARENT, w, root_, o.x, o.y, o.width, o.height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    if (!o.title.empty()) {
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(o.title.size()), o.title.data());
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            uint32_t(o.title.size()), o.title.data());
    }
    static const char wm_class[] = "lumikin-test\0LumikinTest";
    // WM_CLASS is two NUL-terminated strings in a row. sizeof counts both NULs, 25 bytes in all,
    // where strlen would stop after the first 12.
    xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wm_class,
                        wm_class);
    // The window manager must place it where asked, not where it likes.
    const uint32_t hints[18] = {1u | 2u | 4u | 8u, 0, 0, 0, 0}; // USPosition | USSize | PPosition | PSize
    xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    if (!o.type.empty()) {
        const xcb_atom_t type = atom(o.type.c_str());
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    // Written only with exactly four values, as the request reads four from the vector; any other
    // length leaves the property unset. The twelve strut values below follow the same rule.
    if (o.gtk_frame_extents.size() == 4)
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, atom("_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                            o.gtk_frame_extents.data());
    if (o.strut_partial.size() == 12)
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                            o.strut_partial.data());
    if (o.pid)
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &*o.pid);
    xcb_map_window(xcb_, w);
    xcb_flush(xcb_);
    made_.push_back(w);
    return w;
}

TestDesktop::Box TestDesktop::root_size() {
    auto* g = xcb_get_geometry_reply(xcb_, xcb_get_geometry(xcb_, root_), nullptr);
    const Box b = g ? Box{0, 0, g->width, g->height} : Box{};
    std::free(g);
    return b;
}

// Sent to the root with the substructure masks, which is how a window manager receives requests
// about windows it manages; `w` only names the window meant.
void TestDesktop::client_message(xcb_window_t w, xcb_atom_t type, std::vector<uint32_t> data) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = type;
    // The message always carries five values: shorter lists are filled with zeros, longer ones
    // cut.
    data.resize(5);
    for (int i = 0; i < 5; ++i) e.data.data32[i] = data[i];
    xcb_send_event(xcb_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(xcb_);
}

void TestDesktop::iconify(xcb_window_t w) { client_message(w, atom("WM_CHANGE_STATE"), {3}); } // IconicState

void TestDesktop::add_state(xcb_window_t w, const char* state1, const char* state2) {
    // The leading 1 means add, the last 1 marks the request as coming from an ordinary
    // application. A zero in place of the second state means there is none.
    client_message(w, atom("_NET_WM_STATE"), {1, atom(state1), state2 ? atom(state2) : 0, 1});
}

void TestDesktop::move_to_desktop(xcb_window_t w, uint32_t desktop) {
    client_message(w, atom("_NET_WM_DESKTOP"), {desktop, 1});
}

void TestDesktop::activate(xcb_window_t w) { client_message(w, atom("_NET_ACTIVE_WINDOW"), {1, XCB_CURRENT_TIME, 0}); }

void TestDesktop::destroy(xcb_window_t w) {
    xcb_destroy_window(xcb_, w);
    // A round trip: once answered, the server has carried the destruction out for every client.
    std::free(xcb_get_input_focus_reply(xcb_, xcb_get_input_focus(xcb_), nullptr));
    // Forgotten here so that the destructor doesn't destroy the same window again.
    std::erase(made_, w);
}

// Also reads atom lists, which are 32-bit values too. Reads at most 1024 values; a missing
// property, another type or a failed request gives an empty list.
std::vector<uint32_t> TestDesktop::cardinals(xcb_window_t w, const char* property, xcb_atom_t type) {
    auto* r = xcb_get_property_reply(xcb_, xcb_get_property(xcb_, 0, w, atom(property), type, 0, 1024), nullptr);
    std::vector<uint32_t> out;
    if (r && r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        // The length comes in bytes: 12 bytes make 3 values.
        out.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

bool TestDesktop::has_state(xcb_window_t w, const char* state) {
    const auto states = cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), atom(state)) != states.end();
}

TestDesktop::Box TestDesktop::frame_of(xcb_window_t w) {
    // The window manager's frame is the client's ancestor right below the root.
    xcb_window_t top = w;
    // Climbs one parent at a time. With a client inside a frame inside the root, `top` moves from
    // client to frame and stops there; a window that was never reparented is its own frame.
    for (;;) {
        auto* tree = xcb_query_tree_reply(xcb_, xcb_query_tree(xcb_, top), nullptr);
        if (!tree) break;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root_ || parent == XCB_WINDOW_NONE) break;
        top = parent;
    }
    auto* g = xcb_get_geometry_reply(xcb_, xcb_get_geometry(xcb_, top), nullptr);
    Box box{};
    // X reports the size without the border, which adds its width on both sides: 300 px with a 2
    // px border takes up 304.
    if (g) box = {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
    std::free(g);
    return box;
}

// Checks up to 100 times, 50 ms apart, so it gives up after about five seconds plus the time the
// condition itself takes. The check after the loop covers the last sleep.
bool TestDesktop::wait_until(const std::function<bool()>& condition) {
    for (int i = 0; i < 100; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

} // namespace lumikin::testing::x11
