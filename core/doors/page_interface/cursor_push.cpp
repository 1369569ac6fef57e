/*
 * Turns pointer readings into cursor events for the character windows. Each step measures every
 * such window, compares what it would hear with what it heard last, and builds a fresh map that
 * replaces near_ at the end. A window that closed or was left is forgotten simply by not being
 * carried over.
 */
#include "cursor_push.h"

#include "doors/pointer_away/pointer_away.h"
#include "placement/windows/windows.h"

namespace lumikin {
namespace {

// The far edges are excluded: with x 100, width 200 and no margin, 100 is inside and 300 is not. A
// margin of 200 widens the range to -100 up to 500.
bool within(PointF p, const Rect& r, double margin_x, double margin_y) {
    return p.x >= r.x - margin_x && p.x < double(r.x) + r.width + margin_x && p.y >= r.y - margin_y &&
           p.y < double(r.y) + r.height + margin_y;
}

} // namespace

nlohmann::json cursor_in_window(PointF cursor, const WindowView& window) {
    // At scale 1.5, a pointer 300 physical pixels right of the window's edge gives x 200.
    return {{"x", (cursor.x - window.rect.x) / window.scale},
            {"y", (cursor.y - window.rect.y) / window.scale},
            {"w", window.client.width / window.scale},
            {"h", window.client.height / window.scale}};
}

void CursorPush::step(DoorsHost& host, const std::optional<PointerReading>& reading) {
    if (!reading) return;
    if (pointer_away(*reading, through_xwayland_)) {
        for (const auto& heard : near_) host.windows.emit_event(heard.first, "cursor", {{"away", true}});
        // Clearing keeps the away event from repeating, and makes each window near the returning
        // pointer hear its position at once.
        near_.clear();
        return;
    }
    const PointF cursor = reading->at;
    const Instant now = host.process.now();
    std::map<std::string, Heard> near;
    for (const auto& label : host.windows.window_labels()) {
        if (!is_character_label(label)) continue;
        const auto rect = host.windows.window_rect(label);
        const auto client = host.windows.client_size(label);
        const auto scale = scale_of(host, label);
        const auto heard = near_.find(label);
        if (!rect || !client || !scale) {
            // Unreadable for now: it keeps what it heard until it can be read again.
            if (heard != near_.end()) near.insert(*heard);
            continue;
        }
        const nlohmann::json payload = cursor_in_window(cursor, {*rect, *client, *scale});
        if (within(cursor, *rect, rect->width, rect->height)) {
            const bool over = within(cursor, *rect, 0, 0);
            if (heard == near_.end() || heard->second.payload != payload ||
                (over && now - heard->second.at >= CURSOR_REPEAT)) {
                host.windows.emit_event(label, "cursor", payload);
                near[label] = {payload, now};
            } else {
                // The old time is kept, so the repeat is measured from the last event sent, not
                // from the last step.
                near.insert(*heard);
            }
        } else if (heard != near_.end()) {
            // The window is not entered in the new map, so this last position goes out only once.
            host.windows.emit_event(label, "cursor", payload);
        }
    }
    near_ = std::move(near);
}

} // namespace lumikin
