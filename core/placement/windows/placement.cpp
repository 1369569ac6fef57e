#include "placement.h"

#include "windows.h"
#include "ground/state/fenn_runtime.h"

#include <cstdlib>

namespace lumikin {

int32_t stand_y(int32_t surface_y, int32_t h, double f) {
    return saturate_i32(int64_t(surface_y) - h + round_i32(f * h));
}

int32_t feet_y(int32_t y, int32_t h, double f) { return saturate_i32(int64_t(y) + h - round_i32(f * h)); }

int32_t floor_y(const Rect& work, int32_t h, double f) { return stand_y(work.bottom(), h, f); }

int32_t snap_to_floor(PlacementHost& host, const std::string& label, int32_t raw_y, int32_t h) {
    auto work = host.windows.work_area(label);
    if (!work) return raw_y;
    const double f = foot_ratio_of(host.state, label);
    const double s = scale_or_one(host, label);
    const int32_t target = floor_y(*work, h, f);
    return std::llabs(int64_t(target) - raw_y) <= trunc_i32(FLOOR_MAGNET_LOGICAL * s) ? target : raw_y;
}

} // namespace lumikin
