/*
 * Finds the monitor a foreground window owns, leaving out the desktop and shell surfaces.
 */
#include "fullscreen.h"

#include "placement/ledges/shell_classes.h"

namespace lumikin {

std::optional<Rect> fullscreen_monitor(CharacterHost& host, const std::optional<ForegroundWindow>& foreground) {
    if (!foreground || !foreground->frame || foreground->desktop) return std::nullopt;
    if (foreground->class_name && is_shell_class(*foreground->class_name)) return std::nullopt;
    const auto monitors = host.desktop.monitors();
    if (!monitors) return std::nullopt;
    const Rect& frame = *foreground->frame;
    // An exact match with a monitor's area is enough, without the fullscreen flag.
    for (const Monitor& m : *monitors)
        if (m.area == frame) return m.area;
    // A flagged window whose frame matches no monitor goes to the one holding its centre.
    if (foreground->fullscreen) {
        for (const Monitor& m : *monitors)
            if (on_monitor(frame, m.area)) return m.area;
    }
    return std::nullopt;
}

bool on_monitor(const Rect& window, const Rect& monitor) {
    // Added in 64 bits, so the sum cannot overflow: x 1920 and width 801 give 2320.
    return monitor.contains(saturate_i32(int64_t(window.x) + window.width / 2),
                            saturate_i32(int64_t(window.y) + window.height / 2));
}

} // namespace lumikin
