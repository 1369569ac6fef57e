#pragma once
// Logical ↔ physical pixels. Each screen keeps its origin and scales from there by its device
// pixel ratio; a ratio that is not finite and above 0 counts as 1.
#include "geometry.h"

namespace lumikin {

struct ScreenScale {
    PointF origin;    // the screen's top-left, the same in both units
    double ratio = 1; // physical pixels per logical pixel
};

PointF to_physical(PointF logical, ScreenScale screen);
PointF to_logical(PointF physical, ScreenScale screen);
Rect to_physical(double x, double y, double width, double height, ScreenScale screen);
// A length, rounded and saturated.
int32_t length_to_physical(double logical, double ratio);
int32_t length_to_logical(double physical, double ratio);

} // namespace lumikin
