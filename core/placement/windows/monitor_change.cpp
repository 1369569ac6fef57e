/*
 * Moves character windows after the monitor list changed. For each character not being dragged,
 * new_place compares the window's current rectangle with the lists from before and after and gives
 * a target or none. Only a move that succeeded is remembered and marked in the state; a failed one
 * leaves the stored position alone and the loop goes on to the next window.
 */
#include "monitor_change.h"

#include "ground/state/fenn_runtime.h"
#include "placement.h"
#include "windows.h"

#include <cstdlib>

namespace lumikin {
namespace {

// Where the window goes, or none when it stays.
std::optional<Position> new_place(PlacementHost& host, const std::string& label, const Rect& window,
                                  const std::vector<Monitor>& before, const std::vector<Monitor>& after) {
    const double s = scale_or_one(host, label);
    const double f = foot_ratio_of(host.state, label);
    const auto now_on = monitor_holding_centre(window, after);
    if (!now_on) {
        // The feet on the floor, as the character stands there when it opens.
        const Position corner = default_position(window.width, window.height, s, after);
        // The corner's bottom edge is the floor, so adding the height back gives the surface to
        // stand on: corner y 640, height 400 and ratio 0.1 give floor 1040 and y 680.
        return Position{corner.x, stand_y(saturate_i32(int64_t(corner.y) + window.height), window.height, f)};
    }
    const auto was_on = monitor_holding_centre(window, before);
    if (!was_on) return std::nullopt;
    const int32_t old_floor = floor_y(was_on->work_area, window.height, f);
    // At scale 1.5 the slack is 18 physical pixels; a window further from its old floor, above or
    // below, stays.
    if (std::llabs(int64_t(window.y) - old_floor) > trunc_i32(FLOOR_SLACK_LOGICAL * s)) return std::nullopt;
    const int32_t new_floor = floor_y(now_on->work_area, window.height, f);
    if (new_floor == window.y) return std::nullopt;
    return Position{window.x, new_floor};
}

} // namespace

void follow_monitor_change(PlacementHost& host, const std::vector<Monitor>& before, const std::vector<Monitor>& after) {
    if (after.empty()) return; // nowhere to go: the desktop may be on its way out
    for (const auto& label : host.windows.window_labels()) {
        if (!is_character_label(label) || drag_offset_of(host.state, label)) continue;
        const auto window = host.windows.window_rect(label);
        if (!window) continue;
        const auto target = new_place(host, label, *window, before, after);
        if (!target) continue;
        if (auto moved = host.windows.move_window(label, target->x, target->y); !moved) {
            host.diagnostics.diagnostic("캐릭터 창을 옮길 수 없습니다: " + moved.error());
            continue;
        }
        remember_position(host, label);
        mark_placed_anew(host.state, label);
    }
}

} // namespace lumikin
