#pragma once
// Placement layer: stands on the ground.
// Each monitor's work area from what the desktop publishes. On X11 the window manager's
// _NET_WORKAREA is one rectangle for the whole screen; a monitor's own comes from the panels'
// struts or from a per-monitor list where the window manager publishes one.
#include "ground/geometry.h"

#include <optional>
#include <vector>

namespace lumikin {

// Room a panel keeps free along the screen's edges, as _NET_WM_STRUT_PARTIAL has it: each
// thickness is counted from that edge of the whole screen, and covers the span from start to
// end, both included, along it.
struct Struts {
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    int64_t left_start_y = 0, left_end_y = 0, right_start_y = 0, right_end_y = 0;
    int64_t top_start_x = 0, top_end_x = 0, bottom_start_x = 0, bottom_end_x = 0;
};
// _NET_WM_STRUT: the thicknesses alone, each along the whole edge of a screen of this size.
Struts full_edge_struts(int64_t left, int64_t right, int64_t top, int64_t bottom, SizeI screen);

// A window that keeps room free, and where it is.
struct Panel {
    Rect frame;
    Struts struts;
};

// What the desktop says of its panels, in the same pixels as the monitors. Any part may be
// missing.
struct PanelReport {
    SizeI screen;                          // the whole screen the struts are measured from
    std::vector<Panel> panels;             // the windows that keep room free
    std::vector<Rect> monitor_work_areas;  // one per monitor, where the desktop publishes them
    std::optional<Rect> desktop_work_area; // one for the whole screen
};

// The work area of each monitor, in the order given. A published work area lying on a monitor is
// taken as it is. Otherwise a monitor loses the room its own panels keep free (a panel belongs to
// the monitor holding its centre); a thickness that would reach past the monitor's far side is
// another monitor's, and is left out. Only when no panel keeps room anywhere does the desktop's
// single work area count, cut to each monitor. Whatever holds no answer leaves the whole monitor.
std::vector<Rect> work_areas(const std::vector<Rect>& monitors, const PanelReport& report);

} // namespace lumikin
