#include "first_stand.h"

#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement.h"
#include "windows.h"

#include <cstdlib>

namespace lumikin {

void stand_on_first_foot_ratio(PlacementHost& host, const std::string& label) {
    const auto r = host.windows.window_rect(label);
    if (!r) return;
    // The window opened where the settings say, or at the default placement on the floor when
    // they say nothing; the system may have put it elsewhere (a window taller than the screen
    // pushed down from above its top edge).
    const auto opened_at = config_for(host.state, label).position;
    const bool moved_by_system = opened_at && *opened_at != Position{r->x, r->y};
    if (const auto work = host.windows.work_area(label)) {
        const int32_t floor = floor_y(*work, r->height, foot_ratio_of(host.state, label));
        const int64_t magnet = floor_magnet(host, label);
        const int64_t edge_gap = int64_t(work->y) + work->height - (int64_t(r->y) + r->height);
        const bool near_floor = std::llabs(int64_t(floor) - r->y) <= magnet || std::llabs(edge_gap) <= magnet;
        if ((near_floor || moved_by_system) && floor != r->y) (void)host.windows.move_window(label, r->x, floor);
    }
    // Without a remembered place the window opens at the default placement next time too.
    const auto now = host.windows.window_rect(label);
    if (opened_at && now && *opened_at != Position{now->x, now->y}) remember_position(host, label);
}

} // namespace lumikin
