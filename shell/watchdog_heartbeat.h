#pragma once
// The drawing process tells its watchdog that it is alive, about once a second from the main
// thread: a main thread that stops answering stops the words, and the watchdog starts it again.
#include <QObject>

namespace lumikin {

// Tells now and then every second while `owner` lives; nothing when unwatched.
void keep_telling_the_watchdog(QObject& owner);

} // namespace lumikin
