#pragma once
// Real top-level windows for tests of the desktop queries, made over a connection of their own
// and steered through the window manager the way a user's applications are.
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumikin::testing::x11 {

struct WindowOptions {
    int16_t x = 0, y = 0;
    uint16_t width = 300, height = 200;
    std::string title;                       // empty: no name at all
    std::string type;                        // e.g. "_NET_WM_WINDOW_TYPE_DOCK"; empty: none set
    std::vector<uint32_t> gtk_frame_extents; // left, right, top, bottom
    std::optional<uint32_t> pid;
    std::vector<uint32_t> strut_partial; // the twelve words of _NET_WM_STRUT_PARTIAL; empty: none
};

class TestDesktop {
public:
    TestDesktop(); // connects to $DISPLAY
    ~TestDesktop();
    bool connected() const;

    xcb_window_t create(const WindowOptions& o); // mapped
    void iconify(xcb_window_t w);
    void add_state(xcb_window_t w, const char* state1, const char* state2 = nullptr);
    void move_to_desktop(xcb_window_t w, uint32_t desktop);
    void activate(xcb_window_t w);
    void destroy(xcb_window_t w);

    xcb_atom_t atom(const char* name);
    std::vector<uint32_t> cardinals(xcb_window_t w, const char* property, xcb_atom_t type);
    bool has_state(xcb_window_t w, const char* state);
    // The managed window's frame as the window manager draws it, root-relative.
    struct Box {
        int32_t x, y, width, height;
    };
    Box frame_of(xcb_window_t w);
    xcb_window_t root() const { return root_; }
    Box root_size();
    // Polls until the condition holds or about five seconds have gone.
    bool wait_until(const std::function<bool()>& condition);

private:
    void client_message(xcb_window_t w, xcb_atom_t type, std::vector<uint32_t> data);
    xcb_connection_t* xcb_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<xcb_window_t> made_;
};

} // namespace lumikin::testing::x11
