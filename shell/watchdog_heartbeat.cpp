/*
 * Sends one sign of life at once, then one a second from a timer that is deleted along with owner.
 */
#include "watchdog_heartbeat.h"

#include "watched_child.h"

#include <QTimer>

namespace lumikin {

void keep_telling_the_watchdog(QObject& owner) {
    platform::tell_watchdog_alive();
    auto* timer = new QTimer(&owner);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, [] { platform::tell_watchdog_alive(); });
    timer->start();
}

} // namespace lumikin
