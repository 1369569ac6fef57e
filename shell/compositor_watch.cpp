#include "compositor_watch.h"

#include "window_shape.h"

namespace lumikin {

// A glance at the selection's owner once a second costs one round trip to the X server.
constexpr int LOOK_MS = 1000;

CompositorWatch& CompositorWatch::instance() {
    static CompositorWatch* watch = new CompositorWatch;
    return *watch;
}

CompositorWatch::CompositorWatch() : running_(platform::compositor_running()) {
    connect(&timer_, &QTimer::timeout, this, &CompositorWatch::look);
    timer_.start(LOOK_MS);
}

void CompositorWatch::look() {
    const bool now = platform::compositor_running();
    if (now == running_) return;
    running_ = now;
    emit changed(now);
}

} // namespace lumikin
