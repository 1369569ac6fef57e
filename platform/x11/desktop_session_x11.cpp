#include "desktop_session.h"

#include <xcb/xcb.h>

namespace lumikin::platform {
namespace {

bool chosen_xcb(const Environment& env) {
    const auto chosen = env("QT_QPA_PLATFORM");
    return chosen && chosen->rfind("xcb", 0) == 0;
}

} // namespace

std::optional<std::string> display_unavailable(const Environment& env) {
    // Another toolkit platform chosen by name (offscreen, wayland) needs no X server.
    if (auto chosen = env("QT_QPA_PLATFORM"); chosen && !chosen->empty() && chosen->rfind("xcb", 0) != 0)
        return std::nullopt;
    const std::optional<std::string> display = env("DISPLAY");
    // A Wayland session without X: the toolkit decides whether it can show windows there.
    if ((!display || display->empty()) && env("WAYLAND_DISPLAY") && !chosen_xcb(env)) return std::nullopt;
    if (!display || display->empty()) return "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)";
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) return "화면 " + *display + "에 연결할 수 없습니다";
    return std::nullopt;
}

bool character_windows_bypass_window_manager() { return true; }

} // namespace lumikin::platform
