#include "desktop_panels.h"

#include <windows.h>

namespace lumikin::platform {
namespace {

Rect rect_of(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

BOOL CALLBACK add_work_area(HMONITOR monitor, HDC, LPRECT, LPARAM into) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<PanelReport*>(into)->monitor_work_areas.push_back(rect_of(info.rcWork));
    return TRUE;
}

} // namespace

// Windows keeps a work area per monitor already: the monitor less the taskbars and docked bars on it.
PanelReport read_panel_report() {
    PanelReport report;
    EnumDisplayMonitors(nullptr, nullptr, add_work_area, reinterpret_cast<LPARAM>(&report));
    return report;
}

} // namespace lumikin::platform
