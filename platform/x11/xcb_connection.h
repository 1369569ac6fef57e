#pragma once
// The platform layer's own X connection, so its threads never touch the toolkit's. XCB hands
// errors back as values: a window that went away meanwhile cannot end the program.
#include <xcb/xcb.h>

#include <mutex>

namespace lumikin::platform {

struct XcbConnection {
    std::mutex lock; // one request and its reply at a time
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    int screen_number = 0; // the display's default screen

    bool usable() const { return root != 0 && !xcb_connection_has_error(xcb); }
};

XcbConnection& xcb_connection();

} // namespace lumikin::platform
