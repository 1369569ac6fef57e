/*
 * Checks where follow_monitor_change puts a character's window when the set of monitors or their
 * work areas change. Each case sets up one window in a fake shell, with its scale, foot ratio and
 * perhaps a drag, then passes the monitor lists from before and after. The window's new corner,
 * the stored position and the placed-anew mark are then compared with the expectation.
 */
#include "fake_shell.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/monitor_change.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using testing::TestHost;
using testing::TempDir;
using Monitors = std::vector<Monitor>;

// The primary 1280×720 with a panel along its bottom, and 1920×1080 on its right with one.
const Monitor LEFT{{0, 0, 1280, 720}, {0, 0, 1280, 690}}, RIGHT{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1050}};
// LEFT with its floor raised by 30 px, from 690 to 660.
const Monitor LEFT_TALLER_PANEL{{0, 0, 1280, 720}, {0, 0, 1280, 660}};
constexpr int32_t W = 288, H = 384;

TEST(MonitorChange, StrandedCharactersGoToTheDefaultPlacementThoseOnTheFloorFollowIt) {
    struct Case {
        const char* what;
        Rect window;
        double scale, foot_ratio;
        bool dragged;
        Monitors before, after;
        Position expected;
    };
    // The starting corner 2892, 666 is itself the default place on RIGHT: 3200 - 288 - 20 and 1050
    // - 384. The side margin grows with scale, 20 px at 1 and 40 at 2. The reach of the floor does
    // too: 12 px at scale 1, 24 at scale 2, above or below. A foot ratio of 0.1 lifts the feet 38
    // px in a 384 px window, so the window has to sit 38 px lower for them to touch the floor.
    const Case cases[] = {
        {"on a monitor that went away",
         {2892, 666, W, H},
         1,
         0,
         false,
         {LEFT, RIGHT},
         {LEFT},
         {1280 - W - 20, 690 - H}},
        {"at scale 2 on a monitor that went away",
         {2892, 666, W, H},
         2,
         0,
         false,
         {LEFT, RIGHT},
         {LEFT},
         {1280 - W - 40, 690 - H}},
        {"on a monitor that went away, the feet above the window's bottom",
         {2892, 666, W, H},
         1,
         0.1,
         false,
         {LEFT, RIGHT},
         {LEFT},
         {1280 - W - 20, 690 - H + 38}},
        {"held by the pointer, left to it", {2892, 666, W, H}, 1, 0, true, {LEFT, RIGHT}, {LEFT}, {2892, 666}},
        {"on the floor of a remaining monitor", {1500, 666, W, H}, 1, 0, false, {LEFT, RIGHT}, {RIGHT}, {1500, 666}},
        {"on the floor when the panel grew",
         {100, 690 - H, W, H},
         1,
         0,
         false,
         {LEFT},
         {LEFT_TALLER_PANEL},
         {100, 660 - H}},
        {"the feet 12 px above the floor count as on it",
         {100, 678 - H, W, H},
         1,
         0,
         false,
         {LEFT},
         {LEFT_TALLER_PANEL},
         {100, 660 - H}},
        {"13 px above the floor is in the air",
         {100, 677 - H, W, H},
         1,
         0,
         false,
         {LEFT},
         {LEFT_TALLER_PANEL},
         {100, 677 - H}},
        {"24 px below the floor at scale 2 counts",
         {100, 714 - H, W, H},
         2,
         0,
         false,
         {LEFT},
         {LEFT_TALLER_PANEL},
         {100, 660 - H}},
        {"the feet drawn above the window's bottom edge",
         {100, 690 - H + 38, W, H},
         1,
         0.1,
         false,
         {LEFT},
         {LEFT_TALLER_PANEL},
         {100, 660 - H + 38}},
        {"the monitor at the origin went away: the first one left",
         {100, 666 - H, W, H},
         1,
         0,
         false,
         {LEFT, RIGHT},
         {RIGHT},
         {3200 - W - 20, 1050 - H}},
        {"no monitors left: nowhere to go", {2892, 666, W, H}, 1, 0, false, {LEFT, RIGHT}, {}, {2892, 666}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A fresh folder and host for each case, so that a position stored by one cannot upset the
        // nullopt check of the next.
        TestHost t{dir.path() / "config.json"};
        t.shell.add_window("fenn-1", c.window, c.scale);
        exchange_foot_ratio(t.state, "fenn-1", c.foot_ratio);
        // Has to be set before the change is followed, since a drag in progress is what keeps the
        // window where it is.
        if (c.dragged) set_drag_offset(t.state, "fenn-1", {10, 10});
        follow_monitor_change(t.host, c.before, c.after);
        const Rect& now = t.shell.windows.at("fenn-1").rect;
        EXPECT_EQ((Position{now.x, now.y}), c.expected);
        // Taken from the expected corner, not the actual one, so a case that should stay put also
        // requires that nothing was stored or marked.
        const bool moved = c.expected != Position{c.window.x, c.window.y};
        // A move is kept as after a drag, and the wander starts afresh from the new place.
        EXPECT_EQ(config_for(t.state, "fenn-1").position, moved ? std::optional(c.expected) : std::nullopt);
        EXPECT_EQ(take_placed_anew(t.state, "fenn-1"), moved);
    }
}

} // namespace
} // namespace lumikin
