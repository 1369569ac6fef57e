#pragma once
// Which toolkit platform the program starts on, decided before the toolkit exists: it aborts
// the process when it cannot reach a display. Wayland sessions run the program through
// XWayland, where a window can place itself, stay on top and let clicks through.
#include "result.h"

#include <functional>
#include <optional>
#include <string>

namespace lumikin {

struct DisplayFacts {
    std::optional<std::string> chosen_platform; // QT_QPA_PLATFORM as the user set it
    std::optional<std::string> x_display;       // DISPLAY
    bool wayland_session = false;               // WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland
    std::function<bool()> x_answers;            // asked only when the choice depends on it
};

enum class DisplayPlatform {
    AsChosen, // the user's QT_QPA_PLATFORM, or the system's only one
    X11,      // the toolkit's xcb platform, chosen for the user
};

// WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland: the Wayland compositor shows every X window and
// blends translucent ones, whether or not an X compositing manager is announced.
bool wayland_session(const std::optional<std::string>& wayland_display, const std::optional<std::string>& session_type);

// The platform to start on, or why the program cannot show windows here.
Result<DisplayPlatform> choose_display(const DisplayFacts& facts);

} // namespace lumikin
