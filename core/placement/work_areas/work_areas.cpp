/*
 * Works out the usable part of each monitor, one result per monitor in the same order. Each
 * monitor takes the first source that applies: a published area overlapping it, then the struts of
 * panels centred on it, then the desktop-wide area, then the monitor whole. Published and
 * desktop-wide areas are cut to the monitor, and where nothing would be left the full monitor is
 * used.
 */
#include "work_areas.h"

#include <algorithm>

namespace lumikin {
namespace {

// A rectangle by its edges, in 64 bits so that no sum can overflow.
struct Edges {
    int64_t left, top, right, bottom; // right and bottom lie just outside

    explicit Edges(const Rect& r)
        : left(r.x), top(r.y), right(int64_t(r.x) + r.width), bottom(int64_t(r.y) + r.height) {}
    // Edges that have crossed give a size of 0, not a negative one.
    Rect rect() const {
        return {saturate_i32(left), saturate_i32(top), saturate_i32(std::max<int64_t>(0, right - left)),
                saturate_i32(std::max<int64_t>(0, bottom - top))};
    }
};

int64_t overlap(int64_t a_start, int64_t a_end, int64_t b_start, int64_t b_end) {
    return std::max<int64_t>(0, std::min(a_end, b_end) - std::max(a_start, b_start));
}

int64_t shared_area(const Rect& a, const Rect& b) {
    const Edges ea(a), eb(b);
    return overlap(ea.left, ea.right, eb.left, eb.right) * overlap(ea.top, ea.bottom, eb.top, eb.bottom);
}

bool holds_centre(const Rect& monitor, const Rect& frame) {
    return monitor.contains(saturate_i32(int64_t(frame.x) + frame.width / 2),
                            saturate_i32(int64_t(frame.y) + frame.height / 2));
}

bool keeps_room(const Struts& s) { return s.left > 0 || s.right > 0 || s.top > 0 || s.bottom > 0; }

// Cuts the monitor's side by each thickness whose span runs along it and whose inner edge falls
// inside the monitor.
void cut(Edges& work, const Edges& monitor, const Struts& s, SizeI screen) {
    // Strict on both ends: a strut whose inner edge lies on the monitor's border or beyond leaves
    // that side uncut.
    const auto inside = [](int64_t edge, int64_t low, int64_t high) { return low < edge && edge < high; };
    // Spans include their end.
    if (s.left > 0 && overlap(s.left_start_y, s.left_end_y + 1, monitor.top, monitor.bottom) > 0 &&
        inside(s.left, monitor.left, monitor.right))
        work.left = std::max(work.left, s.left);
    // Right and bottom thicknesses count from the screen's far edge, not the monitor's. On a
    // screen 3840 wide a right strut of 60 has its inner edge at 3780, which can cut a monitor
    // spanning 1920 to 3840 but not one spanning 0 to 1920.
    if (const int64_t edge = int64_t(screen.width) - s.right;
        s.right > 0 && overlap(s.right_start_y, s.right_end_y + 1, monitor.top, monitor.bottom) > 0 &&
        inside(edge, monitor.left, monitor.right))
        work.right = std::min(work.right, edge);
    if (s.top > 0 && overlap(s.top_start_x, s.top_end_x + 1, monitor.left, monitor.right) > 0 &&
        inside(s.top, monitor.top, monitor.bottom))
        work.top = std::max(work.top, s.top);
    if (const int64_t edge = int64_t(screen.height) - s.bottom;
        s.bottom > 0 && overlap(s.bottom_start_x, s.bottom_end_x + 1, monitor.left, monitor.right) > 0 &&
        inside(edge, monitor.top, monitor.bottom))
        work.bottom = std::min(work.bottom, edge);
}

// The published work area lying on the monitor: the one sharing the most of it.
std::optional<Rect> published_on(const Rect& monitor, const std::vector<Rect>& published) {
    std::optional<Rect> best;
    // Starting from 0 with a strict comparison, an area that only touches the monitor is not
    // taken, and the first of equal shares wins.
    int64_t best_area = 0;
    for (const Rect& r : published)
        if (const int64_t a = shared_area(monitor, r); a > best_area) best = r, best_area = a;
    return best;
}

Rect cut_to(const Rect& monitor, const Rect& area) {
    const Edges m(monitor), a(area);
    Edges both = m;
    both.left = std::max(m.left, a.left);
    both.top = std::max(m.top, a.top);
    both.right = std::min(m.right, a.right);
    both.bottom = std::min(m.bottom, a.bottom);
    return both.left < both.right && both.top < both.bottom ? both.rect() : monitor;
}

} // namespace

Struts full_edge_struts(int64_t left, int64_t right, int64_t top, int64_t bottom, SizeI screen) {
    // On a screen 1920 wide the last column is 1919, so the top and bottom spans run from 0 to
    // 1919.
    const int64_t last_x = int64_t(screen.width) - 1, last_y = int64_t(screen.height) - 1;
    return {left, right, top, bottom, 0, last_y, 0, last_y, 0, last_x, 0, last_x};
}

std::vector<Rect> work_areas(const std::vector<Rect>& monitors, const PanelReport& report) {
    // Asked once over all panels: if one keeps room anywhere, a monitor without panels of its own
    // stays whole and the desktop-wide area is not used.
    const bool panels_keep_room =
        std::any_of(report.panels.begin(), report.panels.end(), [](const Panel& p) { return keeps_room(p.struts); });
    std::vector<Rect> areas;
    for (const Rect& monitor : monitors) {
        if (const auto published = published_on(monitor, report.monitor_work_areas)) {
            areas.push_back(cut_to(monitor, *published));
        } else if (panels_keep_room) {
            const Edges whole(monitor);
            // Each panel is tested against the whole monitor, not the part already cut, so panel
            // order does not matter and two on one edge leave the deeper cut, not the sum.
            Edges work = whole;
            for (const Panel& p : report.panels)
                if (holds_centre(monitor, p.frame)) cut(work, whole, p.struts, report.screen);
            areas.push_back(work.rect());
        } else if (report.desktop_work_area) {
            areas.push_back(cut_to(monitor, *report.desktop_work_area));
        } else {
            areas.push_back(monitor);
        }
    }
    return areas;
}

} // namespace lumikin
