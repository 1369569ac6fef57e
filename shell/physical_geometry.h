#pragma once
// Qt places windows in logical pixels; the host speaks physical pixels of the virtual desktop.
#include "ground/geometry.h"
#include "ground/pixel_ratio.h"

#include <QPoint>
#include <QRect>

class QScreen;

namespace lumikin {

ScreenScale scale_of(const QScreen* screen);
Rect to_physical(const QRect& logical, const QScreen* screen);
QPoint to_logical(int32_t x, int32_t y, const QScreen* screen);
PointF to_physical(const QPointF& logical, const QScreen* screen);
QScreen* screen_at_physical(int32_t x, int32_t y);

} // namespace lumikin
