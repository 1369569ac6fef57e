#pragma once
// Desktop geometry in physical pixels of the virtual desktop, y downwards.
#include <cstdint>

namespace lumikin {

struct PointF {
    double x = 0, y = 0;
};
struct Rect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool contains(int32_t px, int32_t py) const {
        return int64_t(x) <= px && px < int64_t(x) + width && int64_t(y) <= py && py < int64_t(y) + height;
    }
    int32_t bottom() const;
    bool operator==(const Rect&) const = default;
};
struct PointI {
    int32_t x = 0, y = 0;
    bool operator==(const PointI&) const = default;
};
struct SizeI {
    int32_t width = 0, height = 0;
    bool operator==(const SizeI&) const = default;
};

struct Monitor {
    Rect area;      // the whole monitor
    Rect work_area; // without taskbar and docked bars
    bool operator==(const Monitor&) const = default;
};

// Toward zero, saturating to the signed 32-bit range; NaN gives 0.
int32_t trunc_i32(double v);
// Halves away from zero, then as trunc_i32.
int32_t round_i32(double v);
// Integer window arithmetic is done in 64 bits and clamped back, so far-off values never overflow.
inline int32_t saturate_i32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }

inline int32_t Rect::bottom() const { return saturate_i32(int64_t(y) + height); }

} // namespace lumikin
