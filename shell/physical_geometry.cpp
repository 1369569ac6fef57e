/*
 * Converts between a screen's logical pixels and the desktop's physical ones, using the screen's
 * top-left corner and pixel ratio.
 */
#include "physical_geometry.h"

#include "ground/pixel_ratio.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumikin {

ScreenScale scale_of(const QScreen* screen) {
    // A null screen gets the default scale, so the conversions below accept null too.
    if (!screen) return {};
    const QPoint origin = screen->geometry().topLeft();
    return {PointF{double(origin.x()), double(origin.y())}, screen->devicePixelRatio()};
}

Rect to_physical(const QRect& logical, const QScreen* screen) {
    return to_physical(logical.x(), logical.y(), logical.width(), logical.height(), scale_of(screen));
}

PointF to_physical(const QPointF& logical, const QScreen* screen) {
    return to_physical(PointF{logical.x(), logical.y()}, scale_of(screen));
}

QPoint to_logical(int32_t x, int32_t y, const QScreen* screen) {
    const PointF p = to_logical(PointF{double(x), double(y)}, scale_of(screen));
    return {round_i32(p.x), round_i32(p.y)};
}

// Tests in physical pixels, screen by screen; a point on none of them falls to the primary screen.
QScreen* screen_at_physical(int32_t x, int32_t y) {
    for (QScreen* screen : QGuiApplication::screens())
        if (to_physical(screen->geometry(), screen).contains(x, y)) return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace lumikin
