#pragma once
// The pointer, pushed to the pages: one native read every 30 ms for all windows, instead of
// every page asking for it. A window hears where the pointer is while it is near (within one
// window size of its rectangle, as far as the gaze follows it), and once more when it leaves.
#include "../host.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <string>

namespace lumikin {

inline constexpr std::chrono::milliseconds CURSOR_PUSH_PERIOD{30};

struct WindowView {
    Rect rect;    // outer, physical pixels; the client area's top-left corner, as windows have no frame
    SizeI client; // physical pixels
    double scale; // physical pixels per logical pixel
};

// { x, y, w, h }: the pointer from the window's top-left corner and the client size, in the
// window's logical pixels (the page's CSS pixels).
nlohmann::json cursor_in_window(PointF cursor, const WindowView& window);

class CursorPush {
public:
    // One step: a `cursor` event to each window the pointer is over (every step, so the page's
    // hit test follows a character moving under a still pointer) or near (when it moved), and
    // a last one to each window it has left.
    void step(Host& host);

private:
    std::map<std::string, nlohmann::json> near_; // what each window near the pointer heard last
};

} // namespace lumikin
