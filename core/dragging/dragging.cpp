/*
 * Drags a window by keeping the cursor's offset from its top-left corner in the runtime state. A
 * stored offset is what marks a drag as under way: without one, moves do nothing and the end saves
 * nothing. The runtime lock covers only the access to the record, not the calls to the shell.
 */
#include "dragging.h"

#include "../ledges/placement.h"
#include "../settings/settings_access.h"
#include "../windows/windows.h"

namespace lumikin {
namespace {

std::optional<PointF> drag_offset(HostState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    auto it = state.runtime.value.find(label);
    return it == state.runtime.value.end() ? std::nullopt : it->second.drag_offset;
}

// Drops the offset without creating a record, so a window that is already closed gets none back.
bool take_drag_offset(HostState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    auto it = state.runtime.value.find(label);
    if (it == state.runtime.value.end() || !it->second.drag_offset) return false;
    it->second.drag_offset.reset();
    return true;
}

} // namespace

void drag_start(Host& host, const std::string& label) {
    host.touch_activity(label, false);
    const auto cursor = host.shell.cursor_position();
    const auto r = host.shell.window_rect(label);
    if (!cursor || !r) return;
    std::lock_guard guard(host.state.runtime.lock);
    // With the cursor at 500,300 and the window at 450,200 the offset is 50,100; a cursor at
    // 520,310 then asks for 470,210, before any snapping of y.
    runtime_for(host.state.runtime.value, label).drag_offset = PointF{cursor->x - r->x, cursor->y - r->y};
}

void drag_move(Host& host, const std::string& label) {
    const auto offset = drag_offset(host.state, label);
    if (!offset) return;
    const auto cursor = host.shell.cursor_position();
    const auto r = host.shell.window_rect(label);
    if (!cursor || !r) return;
    const int32_t x = round_i32(cursor->x - offset->x);
    const int32_t y = snap_to_floor(host, label, round_i32(cursor->y - offset->y), r->height);
    (void)host.shell.move_window(label, x, y);
}

void drag_end(Host& host, const std::string& label) {
    // The offset is taken first, so a repeated end does not save again.
    if (take_drag_offset(host.state, label)) remember_position(host, label);
}

// The position is not saved here, and a drag_end that follows finds no offset.
void drop_drag_on_focus_loss(Host& host, const std::string& label) { take_drag_offset(host.state, label); }

void remember_position(Host& host, const std::string& label) {
    const auto r = host.shell.window_rect(label);
    if (!r) return;
    update_config(host, label, [&](FennConfig& cfg) { cfg.position = Position{r->x, r->y}; });
}

} // namespace lumikin
