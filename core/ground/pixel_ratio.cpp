/*
 * Converts points and lengths between logical and physical pixels. Points scale around their
 * screen's origin, lengths by the ratio alone. Each conversion passes the ratio through one check,
 * so a zero ratio never divides.
 */
#include "pixel_ratio.h"

#include <cmath>

namespace lumikin {
namespace {

double usable(double ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0; }

} // namespace

PointF to_physical(PointF logical, ScreenScale screen) {
    const double r = usable(screen.ratio);
    // With origin 1920 and ratio 1.5, logical x 2020 lies 100 from the origin and becomes 1920 +
    // 150 = 2070.
    return {screen.origin.x + (logical.x - screen.origin.x) * r, screen.origin.y + (logical.y - screen.origin.y) * r};
}

PointF to_logical(PointF physical, ScreenScale screen) {
    const double r = usable(screen.ratio);
    return {screen.origin.x + (physical.x - screen.origin.x) / r, screen.origin.y + (physical.y - screen.origin.y) / r};
}

Rect to_physical(double x, double y, double width, double height, ScreenScale screen) {
    const PointF corner = to_physical(PointF{x, y}, screen);
    return {round_i32(corner.x), round_i32(corner.y), length_to_physical(width, screen.ratio),
            length_to_physical(height, screen.ratio)};
}

int32_t length_to_physical(double logical, double ratio) { return round_i32(logical * usable(ratio)); }
int32_t length_to_logical(double physical, double ratio) { return round_i32(physical / usable(ratio)); }

} // namespace lumikin
