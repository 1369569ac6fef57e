#include "stacking.h"

#include "xcb_connection.h"

#include <cstdlib>
#include <cstring>

namespace lumikin::platform {
namespace {

xcb_atom_t atom(xcb_connection_t* xcb, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The property's bytes, or nothing when it is missing or unreadable.
std::optional<std::string> property(xcb_connection_t* xcb, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(xcb, xcb_get_property(xcb, 0, window, name, type, 0, 256), nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::string> bytes;
    if (reply->type != XCB_ATOM_NONE)
        bytes.emplace(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

} // namespace

std::optional<std::string> foreground_window_class() {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return std::nullopt;
    const xcb_atom_t active = atom(c.xcb, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) return std::nullopt;
    const auto window = property(c.xcb, c.root, active, XCB_ATOM_WINDOW);
    if (!window || window->size() != sizeof(xcb_window_t)) return std::nullopt;
    xcb_window_t id;
    std::memcpy(&id, window->data(), sizeof id);
    if (id == XCB_WINDOW_NONE) return std::nullopt;
    // WM_CLASS holds the instance and the class, each ending in a zero byte.
    const auto hint = property(c.xcb, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!hint) return std::nullopt;
    const size_t end_of_instance = hint->find('\0');
    if (end_of_instance == std::string::npos) return std::nullopt;
    std::string name = hint->substr(end_of_instance + 1);
    if (const size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
    return name;
}

void raise_topmost(std::uintptr_t native_window) {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return;
    // Character windows are left unmanaged on X11, so raising them is ours to do.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_void_cookie_t cookie = xcb_configure_window_checked(c.xcb, xcb_window_t(native_window),
                                                            XCB_CONFIG_WINDOW_STACK_MODE, &above);
    std::free(xcb_request_check(c.xcb, cookie));
}

} // namespace lumikin::platform
