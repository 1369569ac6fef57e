/*
 * Keeps a list of monitors in physical coordinates and announces when it changes. Screen signals
 * and a timer all lead to the same refresh, which reads a fresh list, compares it with the stored
 * one and replaces it only if they differ. The mutex covers the stored list alone, which callers
 * receive as a copy.
 */
#include "monitor_watch.h"

#include "desktop_panels.h"
#include "physical_geometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumikin {
namespace {

constexpr auto POLL_PERIOD = std::chrono::seconds(1);

// The primary screen first, where placement looks for it when no monitor holds the origin.
std::vector<Monitor> read_monitors() {
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && screens.removeOne(primary))
        screens.prepend(primary);
    std::vector<Rect> areas;
    for (const QScreen* screen : screens) areas.push_back(to_physical(screen->geometry(), screen));
    const PanelReport report = platform::read_panel_report();
    // A report counts when it has a screen width or at least one work area; otherwise every
    // monitor falls back to Qt's available geometry.
    const bool reported = report.screen.width > 0 || !report.monitor_work_areas.empty();
    const std::vector<Rect> work = reported ? work_areas(areas, report) : std::vector<Rect>{};
    std::vector<Monitor> monitors;
    // Screens, areas and reported work areas are paired by index, so all three must keep the same
    // order.
    for (qsizetype i = 0; i < screens.size(); ++i)
        monitors.push_back({areas[i], reported ? work[i] : to_physical(screens[i]->availableGeometry(), screens[i])});
    return monitors;
}

} // namespace

MonitorWatch::MonitorWatch(QObject* parent) : QObject(parent), monitors_(read_monitors()) {
    // Screens already present send no screenAdded, so they are connected here; later ones are
    // connected by the handler below.
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    // Queued: a screen on its way out may still be listed while its signal is delivered.
    connect(
        qApp, &QGuiApplication::screenAdded, this,
        [this](QScreen* screen) {
            follow(screen);
            refresh();
        },
        Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::screenRemoved, this, &MonitorWatch::refresh, Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &MonitorWatch::refresh, Qt::QueuedConnection);
    connect(&poll_, &QTimer::timeout, this, &MonitorWatch::refresh);
    poll_.start(POLL_PERIOD);
}

void MonitorWatch::follow(QScreen* screen) {
    // Qt drops these connections when the screen object is destroyed, so removal needs no matching
    // step.
    connect(screen, &QScreen::geometryChanged, this, &MonitorWatch::refresh, Qt::QueuedConnection);
    connect(screen, &QScreen::availableGeometryChanged, this, &MonitorWatch::refresh, Qt::QueuedConnection);
}

std::vector<Monitor> MonitorWatch::monitors() const {
    std::lock_guard guard(lock_);
    return monitors_;
}

std::optional<Rect> MonitorWatch::work_area_of(const QScreen* screen) const {
    if (!screen) return std::nullopt;
    const Rect area = to_physical(screen->geometry(), screen);
    std::lock_guard guard(lock_);
    // Entries are matched by physical area. If the screen has just changed and the queued refresh
    // has not run yet, nothing matches and Qt's available geometry answers instead.
    for (const Monitor& m : monitors_)
        if (m.area == area) return m.work_area;
    return to_physical(screen->availableGeometry(), screen);
}

void MonitorWatch::refresh() {
    std::vector<Monitor> now = read_monitors();
    std::vector<Monitor> before;
    {
        std::lock_guard guard(lock_);
        // Order counts in this comparison, so a new primary screen alone, which moves to the
        // front, is also a change.
        if (now == monitors_) return;
        before = std::exchange(monitors_, now);
    }
    // Emitted after the lock is released: a directly connected slot may call monitors(), which
    // takes the same non-recursive mutex and would otherwise deadlock.
    emit changed(before, now);
}

} // namespace lumikin
