#include "physical_geometry.h"

#include <QGuiApplication>
#include <QScreen>


namespace lumikin {

Rect to_physical(const QRect& logical, const QScreen* screen) {
    const double dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    return {round_i32(origin.x() + (logical.x() - origin.x()) * dpr),
            round_i32(origin.y() + (logical.y() - origin.y()) * dpr), round_i32(logical.width() * dpr),
            round_i32(logical.height() * dpr)};
}

PointF to_physical(const QPointF& logical, const QScreen* screen) {
    const double dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    return {origin.x() + (logical.x() - origin.x()) * dpr, origin.y() + (logical.y() - origin.y()) * dpr};
}

QPoint to_logical(int32_t x, int32_t y, const QScreen* screen) {
    const double dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    return {round_i32(origin.x() + (double(x) - origin.x()) / dpr), round_i32(origin.y() + (double(y) - origin.y()) / dpr)};
}

QScreen* screen_at_physical(int32_t x, int32_t y) {
    for (QScreen* screen : QGuiApplication::screens())
        if (to_physical(screen->geometry(), screen).contains(x, y)) return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace lumikin
