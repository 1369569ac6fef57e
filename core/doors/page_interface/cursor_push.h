#pragma once
// The pointer, pushed to the pages: one native read every 30 ms for all windows, instead of
// every page asking for it. A window hears where the pointer is when it moved while it is near
// (within one window size of its rectangle, as far as the gaze follows it), and once more when
// it leaves. The page tests a still pointer again on each frame it draws. A pointer away over
// native windows (through XWayland) is where no window can say: each window near it hears once
// that it is away.
#include "doors/host/doors_host.h"
#include "ground/pointer_reading.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <string>

namespace lumikin {

inline constexpr std::chrono::milliseconds CURSOR_PUSH_PERIOD{30};
// A window under a still pointer hears it again this often: a page reloaded since has heard nothing.
inline constexpr std::chrono::milliseconds CURSOR_REPEAT{1000};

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
    explicit CursorPush(bool through_xwayland = false) : through_xwayland_(through_xwayland) {}

    // One step with the latest reading (none: unreadable): a `cursor` event to each window the
    // pointer is over or near when what it would hear changed (or, over it, once a repeat is
    // due), and a last one to each window it has left.
    void step(DoorsHost& host, const std::optional<PointerReading>& reading);

private:
    bool through_xwayland_;
    struct Heard {
        nlohmann::json payload;
        Instant at;
    };
    std::map<std::string, Heard> near_; // what each window near the pointer heard last, and when
};

} // namespace lumikin
