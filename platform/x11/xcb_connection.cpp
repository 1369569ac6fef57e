#include "xcb_connection.h"

namespace lumikin::platform {

XcbConnection& xcb_connection() {
    static XcbConnection* c = [] {
        auto* made = new XcbConnection;
        int screen_number = 0;
        made->xcb = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(made->xcb)) return made;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(made->xcb));
        for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
        if (screens.rem) made->root = screens.data->root;
        made->screen_number = screen_number;
        return made;
    }();
    return *c;
}

} // namespace lumikin::platform
