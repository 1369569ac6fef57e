/*
 * Tests the one-time correction made when a window's foot ratio first becomes known. Each case
 * opens a window, stores the place it was opened at, records the ratio with exchange_foot_ratio
 * and then calls stand_on_first_foot_ratio. Afterwards both the window and its saved position are
 * checked, since the two must agree even where they differed before.
 */
#include "fake_shell.h"
#include "settings/settings_access.h"
#include "temp_dir.h"
#include "windows/fenn_runtime.h"
#include "windows/first_stand.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using testing::TempDir;
using testing::TestHost;

// Where a window stands once its page first reports the feet, 8 % of the window height above its
// bottom edge; the work area ends at 1040 unless a case says otherwise.
TEST(FirstStandTest, AWindowOnTheFloorByItsEdgeOrNearlyByItsFeetStandsOnItByItsFeet) {
    struct Case {
        const char* name;
        Rect window;
        Rect work;
        int32_t y;
        // Left out, it falls back to the window's own corner. The one case that sets it has a work
        // area ending at 32 + 688 = 720, so −48 = 720 − 768 is the place with the bottom edge on
        // the floor, though the window is really at 32. It must still end at 720 − 768 + 61 = 13.
        std::optional<Position> opened_at{}; // where it was opened, when not where it is
    };
    // 576 × 768: floor y = 1040 − 768 + round(0.08 × 768) = 333; 288 × 384: 1040 − 384 + 31 = 687.
    const Case cases[] = {
        {"the largest size at the default placement", {1324, 272, 576, 768}, {0, 0, 1920, 1040}, 333},
        {"pushed a little below the screen's top by the system", {684, 0, 576, 768}, {0, 0, 1280, 760}, 53},
        {"pushed far below the screen's top by the system",
         {684, 32, 576, 768},
         {0, 32, 1280, 688},
         13,
         Position{684, -48}},
        {"the default size at the default placement", {1612, 656, 288, 384}, {0, 0, 1920, 1040}, 687},
        {"a remembered place on the floor", {1612, 687, 288, 384}, {0, 0, 1920, 1040}, 687},
        {"a remembered place just above the floor", {1612, 660, 288, 384}, {0, 0, 1920, 1040}, 687},
        {"high above the floor", {1612, 300, 288, 384}, {0, 0, 1920, 1040}, 300},
        {"far below the floor", {1612, 900, 288, 384}, {0, 0, 1920, 1040}, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and host for each case keep one case's ratio and settings from reaching
        // the next.
        TempDir dir;
        TestHost t{dir.path() / "config.json"};
        t.shell.add_window("fenn-1", c.window).work_area = c.work;
        t.state.settings.value.fenns["fenn-1"].position = c.opened_at.value_or(Position{c.window.x, c.window.y});
        // The ratio has to be in the state before the next call, which is given only the host and
        // the label.
        exchange_foot_ratio(t.state, "fenn-1", 0.08);
        stand_on_first_foot_ratio(t.host, "fenn-1");
        // Only y may change; x and the size stay as they were.
        EXPECT_EQ(t.shell.windows.at("fenn-1").rect, (Rect{c.window.x, c.y, c.window.width, c.window.height}));
        EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{c.window.x, c.y})) << "the settings hold it";
    }
}

// With no work area there is no floor to compute, so y stays at 656. The saved 600 is still
// replaced by 656, the place where the window really is.
TEST(FirstStandTest, WithoutAWorkAreaTheWindowStaysAndItsPlaceIsStillKept) {
    TempDir dir;
    TestHost t{dir.path() / "config.json"};
    t.shell.add_window("fenn-1", {100, 656, 288, 384}).work_area.reset();
    t.state.settings.value.fenns["fenn-1"].position = Position{100, 600};
    exchange_foot_ratio(t.state, "fenn-1", 0.08);
    stand_on_first_foot_ratio(t.host, "fenn-1");
    EXPECT_EQ(t.shell.windows.at("fenn-1").rect.y, 656);
    EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{100, 656}));
}

} // namespace
} // namespace lumikin
