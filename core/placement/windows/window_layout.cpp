/*
 * Resizes and moves character windows while holding a chosen line still: the feet for a new size
 * or framing, a work-area edge or centre for a named place. Each function returns without effect
 * when the window's rectangle cannot be read, and those that move the window end in
 * remember_position.
 */
#include "windows.h"

#include "placement.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"

namespace lumikin {

void apply_window_size(PlacementHost& host, const std::string& label) {
    const LogicalSize size = logical_size(host, config_for(host.state, label));
    // Read before the resize, since the move is worked out from the old rectangle: x 100 going
    // from width 300 to 200 gives x 150, and feet at 1000 with a new height of 200 and ratio 0.1
    // give y 820.
    const auto r = host.windows.window_rect(label);
    const auto s = scale_of(host, label);
    if (!r || !s) return;
    const int32_t pw = round_i32(size.width * *s), ph = round_i32(size.height * *s);
    (void)host.windows.resize_window(label, pw, ph);
    // Keep the horizontal centre and the feet line where they were (the bottom edge until the
    // page has told where the feet are), so a character on the floor stays on it.
    const double f = foot_ratio_of(host.state, label);
    (void)host.windows.move_window(label, saturate_i32(int64_t(r->x) + (int64_t(r->width) - pw) / 2),
                                   stand_y(feet_y(r->y, r->height, f), ph, f));
    remember_position(host, label);
}

void keep_feet_on_reframe(PlacementHost& host, const std::string& label, double old_ratio, double new_ratio) {
    const auto r = host.windows.window_rect(label);
    if (!r) return;
    // The feet line comes from the old ratio and the new top edge from the new one: at height 400,
    // going from 0.1 to 0.2 moves the window down 40 pixels.
    const int32_t y = stand_y(feet_y(r->y, r->height, old_ratio), r->height, new_ratio);
    if (y == r->y) return;
    (void)host.windows.move_window(label, r->x, y);
    remember_position(host, label);
}

void place_window(PlacementHost& host, const std::string& label, const std::string& horizontal,
                  const std::string& vertical) {
    const auto work = host.windows.work_area(label);
    const auto r = host.windows.window_rect(label);
    const auto s = scale_of(host, label);
    if (!work || !r || !s) return;
    const int32_t m = trunc_i32(EDGE_MARGIN_LOGICAL * *s);
    // An unknown word on either axis returns before the move, so neither axis changes.
    int64_t x;
    if (horizontal == "center") x = work->x + (int64_t(work->width) - r->width) / 2;
    else if (horizontal == "left") x = int64_t(work->x) + m;
    else if (horizontal == "right") x = int64_t(work->x) + work->width - r->width - m;
    else return;
    int32_t y;
    if (vertical == "top") y = work->y;
    else if (vertical == "bottom") y = floor_y(*work, r->height, foot_ratio_of(host.state, label));
    else return;
    (void)host.windows.move_window(label, saturate_i32(x), y);
    remember_position(host, label);
}

void remember_position(PlacementHost& host, const std::string& label) {
    // Asked again from the shell instead of passed in, so the stored place is where the window
    // ended up, not where it was sent.
    const auto r = host.windows.window_rect(label);
    if (!r) return;
    update_config(host, label, [&](FennConfig& cfg) { cfg.position = Position{r->x, r->y}; });
    host.state.wander_places.saved(label);
}

} // namespace lumikin
