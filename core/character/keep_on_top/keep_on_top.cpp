#include "keep_on_top.h"

#include "placement/ledges/shell_classes.h"
#include "placement/windows/windows.h"
#include "fullscreen.h"

#include <algorithm>
#include <thread>

namespace lumikin {

void keep_on_top_pass(CharacterHost& host) {
    if (host.process.open_menu_count.load() != 0) return;
    const auto foreground = host.desktop.foreground_window();
    if (foreground && foreground->class_name && is_shell_class(*foreground->class_name)) return;
    const auto fullscreen = fullscreen_monitor(host, foreground);
    std::vector<std::string> labels = host.windows.window_labels();
    // Byte order: the greatest label is raised last and ends up in front of the others.
    std::sort(labels.begin(), labels.end());
    for (const auto& label : labels) {
        if (!is_character_label(label) || !host.stacking.always_on_top(label).value_or(false)) continue;
        if (fullscreen) {
            // Otherwise the character would stay in front of the film or the game.
            const auto rect = host.windows.window_rect(label);
            if (rect && on_monitor(*rect, *fullscreen)) {
                host.stacking.lower_to_bottom(label);
                continue;
            }
        }
        host.stacking.raise_topmost(label);
    }
}

void keep_on_top_loop(CharacterHost& host) {
    for (;;) {
        std::this_thread::sleep_for(KEEP_ON_TOP_PERIOD);
        keep_on_top_pass(host);
    }
}

} // namespace lumikin
