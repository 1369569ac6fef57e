/*
 * Turns a widget's state into a plain record and keeps the records by window label under one
 * mutex. The main thread builds a record with place_of and stores it with set; readers get copies,
 * so nothing they hold points into the map after the lock is let go.
 */
#include "window_places.h"

#include "physical_geometry.h"

#include <QScreen>

namespace lumikin {

WindowPlace place_of(const QWidget& window, const MonitorWatch& monitors) {
    const QScreen* screen = window.screen();
    const Rect client = to_physical(window.geometry(), screen);
    // Unlike winId, internalWinId never forces a native window into being; it is 0 until one
    // exists.
    return {window.internalWinId(),
            to_physical(window.frameGeometry(), screen),
            {client.width, client.height},
            screen ? screen->devicePixelRatio() : 1.0,
            monitors.work_area_of(screen).value_or(Rect{}),
            window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
}

void WindowPlaces::set(const std::string& label, const WindowPlace& place) {
    std::lock_guard guard(lock_);
    places_[label] = place;
}

void WindowPlaces::erase(const std::string& label) {
    std::lock_guard guard(lock_);
    places_.erase(label);
}

std::optional<WindowPlace> WindowPlaces::get(const std::string& label) const {
    std::lock_guard guard(lock_);
    const auto it = places_.find(label);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> WindowPlaces::labels() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> labels;
    for (const auto& [label, place] : places_) labels.push_back(label);
    return labels;
}

} // namespace lumikin
