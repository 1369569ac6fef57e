/*
 * Looks for a spot for a new window on the source's bottom line, stepping by the new window's
 * width plus the gap. The first spot to the left is judged by where the window would really open,
 * which is the default place when that spot is on no monitor. If it is crowded, the walk goes
 * further left and then right of the source, each direction ending at the first spot whose centre
 * is on no monitor.
 */
#include "free_place.h"

#include <algorithm>

namespace lumikin {
namespace {

bool on_a_monitor(const Rect& r, const std::vector<Monitor>& monitors) {
    const int32_t cx = saturate_i32(int64_t(r.x) + r.width / 2);
    const int32_t cy = saturate_i32(int64_t(r.y) + r.height / 2);
    return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return m.area.contains(cx, cy); });
}

// Overlapping by more than a quarter of the narrower window's width hides too much of one of them.
bool crowds(const Rect& a, const Rect& b) {
    const int64_t across = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width) - std::max(a.x, b.x);
    const int64_t down = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height) - std::max(a.y, b.y);
    // With the narrower window 200 wide, 50 shared pixels pass (200 > 200 is false) and 51 crowd.
    return down > 0 && across * 4 > int64_t(std::min(a.width, b.width));
}

bool crowds_any(const Rect& r, const std::vector<Rect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const Rect& other) { return crowds(r, other); });
}

} // namespace

std::optional<Position> place_beside(const BesideRequest& request, const std::vector<Rect>& others,
                                     const std::vector<Monitor>& monitors) {
    const SizeI size = request.size;
    const int64_t step = int64_t(size.width) + request.gap;
    const int32_t y = saturate_i32(int64_t(request.source.y) + request.source.height - size.height);
    const auto at = [&](int64_t x) { return Rect{saturate_i32(x), y, size.width, size.height}; };

    const Rect left = at(int64_t(request.source.x) - step);
    const Rect opened = on_a_monitor(left, monitors)
                            ? left
                            : Rect{request.default_place.x, request.default_place.y, size.width, size.height};
    // The left spot is returned even when it is on no monitor: opening then finds it unusable and
    // takes the default place, just found clear.
    if (!crowds_any(opened, others)) return Position{left.x, left.y};

    // A step of at least one pixel leaves every monitor after finitely many places.
    if (step <= 0) return std::nullopt;
    for (int64_t x = int64_t(left.x) - step; x >= INT32_MIN && on_a_monitor(at(x), monitors); x -= step)
        if (!crowds_any(at(x), others)) return Position{saturate_i32(x), y};
    for (int64_t x = int64_t(request.source.x) + request.source.width + request.gap;
         x <= INT32_MAX && on_a_monitor(at(x), monitors); x += step)
        if (!crowds_any(at(x), others)) return Position{saturate_i32(x), y};
    return std::nullopt;
}

} // namespace lumikin
