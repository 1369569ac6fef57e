#include "cursor.h"

#include "xcb_connection.h"

#include <cstdlib>

namespace lumikin::platform {

std::optional<PointerReading> pointer_reading() {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return std::nullopt;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c.xcb, xcb_query_pointer(c.xcb, c.root), nullptr);
    if (!reply) return std::nullopt;
    // The child is the top-level window that takes the pointer there, none over the root.
    const PointerReading at{{double(reply->root_x), double(reply->root_y)}, reply->child != XCB_NONE};
    std::free(reply);
    return at;
}

} // namespace lumikin::platform
