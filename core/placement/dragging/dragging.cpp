/*
 * Carries a window by the offset between the pointer and the window's corner, stored per label at
 * the grab. Moves read it and the end takes it away; without one, both do nothing.
 */
#include "dragging.h"

#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/placement.h"
#include "placement/windows/windows.h"

namespace lumikin {

void drag_start(PlacementHost& host, const std::string& label) {
    host.touch_activity(label, false);
    const auto cursor = host.desktop.cursor_position();
    const auto r = host.windows.window_rect(label);
    if (!cursor || !r) return;
    set_drag_offset(host.state, label, PointF{cursor->x - r->x, cursor->y - r->y});
}

void drag_move(PlacementHost& host, const std::string& label) {
    const auto offset = drag_offset_of(host.state, label);
    if (!offset) return;
    const auto cursor = host.desktop.cursor_position();
    const auto r = host.windows.window_rect(label);
    if (!cursor || !r) return;
    // Grabbed with the pointer at 130 and the window at 100, the offset is 30, so a pointer at 180
    // puts the window at 150.
    const int32_t x = round_i32(cursor->x - offset->x);
    const int32_t y = snap_to_floor(host, label, round_i32(cursor->y - offset->y), r->height);
    (void)host.windows.move_window(label, x, y);
}

void drag_end(PlacementHost& host, const std::string& label) {
    if (take_drag_offset(host.state, label)) remember_position(host, label);
}

// Unlike drag_end, this does not remember the position.
void drop_drag_on_focus_loss(PlacementHost& host, const std::string& label) { take_drag_offset(host.state, label); }

} // namespace lumikin
