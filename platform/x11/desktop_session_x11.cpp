#include "desktop_session.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace lumikin::platform {

Result<DisplayPlatform> display_platform(const Environment& env) {
    DisplayFacts facts;
    facts.chosen_platform = env("QT_QPA_PLATFORM");
    facts.x_display = env("DISPLAY");
    facts.wayland_session = wayland_session(env("WAYLAND_DISPLAY"), env("XDG_SESSION_TYPE"));
    facts.x_answers = [&] {
        xcb_connection_t* connection = xcb_connect(facts.x_display->c_str(), nullptr);
        const bool answered = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return answered;
    };
    return choose_display(facts);
}

std::optional<std::string> start_on_display(const Environment& env) {
    const Result<DisplayPlatform> platform = display_platform(env);
    if (!platform) return platform.error();
    // Qt would pick its native Wayland platform where it is installed; there a window can
    // neither place itself nor stay on top.
    if (platform.value() == DisplayPlatform::X11) setenv("QT_QPA_PLATFORM", "xcb", 1);
    return std::nullopt;
}

bool through_xwayland() {
    static const bool wayland = [] {
        const Environment env = process_environment();
        return wayland_session(env("WAYLAND_DISPLAY"), env("XDG_SESSION_TYPE"));
    }();
    return wayland;
}

bool character_windows_bypass_window_manager() { return true; }

} // namespace lumikin::platform
