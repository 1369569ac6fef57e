/*
 * Converts between a window's top edge and the line its feet touch, where f is the share of the
 * height lying below the feet. stand_y and feet_y round that share alike, so one undoes the other
 * unless a result saturates.
 */
#include "placement.h"

#include "windows.h"
#include "ground/state/fenn_runtime.h"

#include <cstdlib>

namespace lumikin {

// Surface 1040, height 400 and f 0.1 give 1040 - 400 + 40 = 680, so the bottom edge hangs 40
// pixels below the surface.
int32_t stand_y(int32_t surface_y, int32_t h, double f) {
    return saturate_i32(int64_t(surface_y) - h + round_i32(f * h));
}

int32_t feet_y(int32_t y, int32_t h, double f) { return saturate_i32(int64_t(y) + h - round_i32(f * h)); }

int32_t floor_y(const Rect& work, int32_t h, double f) { return stand_y(work.bottom(), h, f); }

int32_t floor_magnet(PlacementHost& host, const std::string& label) {
    return trunc_i32(FLOOR_MAGNET_LOGICAL * scale_or_one(host, label));
}

int32_t snap_to_floor(PlacementHost& host, const std::string& label, int32_t raw_y, int32_t h) {
    auto work = host.windows.work_area(label);
    if (!work) return raw_y;
    const int32_t target = floor_y(*work, h, foot_ratio_of(host.state, label));
    return std::llabs(int64_t(target) - raw_y) <= floor_magnet(host, label) ? target : raw_y;
}

} // namespace lumikin
