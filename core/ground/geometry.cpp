/*
 * Turns doubles into 32-bit integers, checking NaN and the limits first because a plain cast of
 * such values is undefined.
 */
#include "geometry.h"

#include <cmath>
#include <limits>

namespace lumikin {

int32_t trunc_i32(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (v <= lo) return std::numeric_limits<int32_t>::min();
    if (v >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(v));
}

// Rounding comes first: -2.5 becomes -3.
int32_t round_i32(double v) { return trunc_i32(std::round(v)); }

} // namespace lumikin
