/*
 * Tests where a window stands on the floor and how it moves while the pointer holds it. The
 * fixture scripts a cursor and one window in a FakeShell, then calls drag_start, drag_move and
 * drag_end in the order a real drag would. The grab is kept as drag_offset in the runtime record,
 * and the final place goes to the window's settings only when the drag ends.
 */
#include "placement/dragging/dragging.h"
#include "fake_shell.h"
#include "ground/host/settings_access.h"
#include "placement/windows/placement.h"
#include "placement/windows/windows.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using testing::TempDir;
using testing::FakeWindow;
using testing::TestHost;

// The stand position is surface − height + round(f × height): 1040 − 385 + 39 = 694. feet_y must
// undo it exactly, so both have to round the foot offset the same way. The work area passed to
// floor_y is built so that its bottom equals the surface.
TEST(Placement, FeetRestOnTheSurfaceAtTheFootOffset) {
    struct Case {
        int32_t surface, h;
        double f;
        int32_t stand;
    };
    const Case cases[] = {
        {1040, 400, 0, 640},
        {1040, 400, 0.1, 680},
        {1040, 385, 0.1, 694}, // 38.5 rounds away from zero
        {0, 100, 0.5, -50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stand_y(c.surface, c.h, c.f), c.stand);
        EXPECT_EQ(feet_y(c.stand, c.h, c.f), c.surface);
        EXPECT_EQ(floor_y(Rect{0, c.surface - 500, 1920, 500}, c.h, c.f), c.stand);
    }
    // Saturates instead of wrapping, also for a work area whose bottom lies beyond the range.
    EXPECT_EQ(stand_y(INT32_MIN + 10, 400, 0), INT32_MIN);
    // The bottom would be INT32_MAX + 400. It is clamped to INT32_MAX before the height comes off;
    // clamping only the final result would give INT32_MAX instead.
    EXPECT_EQ(floor_y(Rect{0, INT32_MAX - 100, 1920, 500}, 400, 0), INT32_MAX - 400);
}

struct DraggingTest : ::testing::Test {
    TempDir dir;
    // Declared after dir because it takes its path from there; it is also destroyed first, while
    // the folder still exists.
    TestHost t{dir.path() / "config.json"};

    // A 300 × 400 window whose floor position (work area bottom 1040, f = 0) is y = 640.
    FakeWindow& window(double scale = 1.0) { return t.shell.add_window("fenn-1", {500, 300, 300, 400}, scale); }
    Rect rect() { return t.shell.windows.at("fenn-1").rect; }
    std::optional<Position> saved() { return config_for(t.state, "fenn-1").position; }
    void grab_at(double x, double y) {
        // The cursor has to be set before the call, because drag_start and drag_move take no
        // coordinates and get them from the shell.
        t.shell.cursor = PointF{x, y};
        drag_start(t.host, "fenn-1");
    }
    void move_to(double x, double y) {
        t.shell.cursor = PointF{x, y};
        drag_move(t.host, "fenn-1");
    }
};

// The offset is 600 − 500 = 100 and 350 − 300 = 50, so a cursor at (650.5, 649) puts the corner at
// (550.5, 599), rounded to (551, 599). The floor is at 640, and a distance of exactly 40 still
// snaps. Each move starts from the pointer and not from the snapped place, which is how the window
// gets free again.
TEST_F(DraggingTest, TheWindowFollowsThePointerAndTheFloorPullsItWithin40Pixels) {
    struct Move {
        PointF cursor;
        double scale;
        Position expected;
    };
    // Grabbed 100 px right of and 50 px below the window's corner.
    const Move moves[] = {
        {{700, 400}, 1.0, {600, 350}},   // far above the floor: follows
        {{650.5, 649}, 1.0, {551, 599}}, // 41 px above the floor: follows
        {{650, 650}, 1.0, {550, 640}},   // 40 px: on the floor
        {{650, 730}, 1.0, {550, 640}},   // 40 px below it too
        {{650, 731}, 1.0, {550, 681}},   // 41 px below: follows
        {{650, 630}, 1.5, {550, 640}},   // trunc(40 × 1.5) = 60 px
        {{650, 629}, 1.5, {550, 579}},   // 61 px at scale 1.5: follows
    };
    window();
    grab_at(600, 350);
    for (const auto& m : moves) {
        SCOPED_TRACE(m.cursor.y);
        // Changed in mid-drag, so the pull distance must be worked out from the current scale on
        // each move and not fixed at the grab.
        t.shell.windows.at("fenn-1").scale = m.scale;
        move_to(m.cursor.x, m.cursor.y);
        EXPECT_EQ(rect(), (Rect{m.expected.x, m.expected.y, 300, 400}));
    }
    EXPECT_FALSE(saved());
    drag_end(t.host, "fenn-1");
    EXPECT_EQ(saved(), (Position{550, 579}));
    EXPECT_FALSE(t.state.runtime.value.at("fenn-1").drag_offset);
}

// Grabbing the very corner makes the offset zero, so the cursor's y of 720 is the window's y. That
// is 40 below 680 and snaps; with a ratio of 0 the floor would be 640, 80 away, and the window
// would stay at 720.
TEST_F(DraggingTest, TheMagnetUsesTheFootRatio) {
    window();
    t.state.runtime.value["fenn-1"].foot_ratio = 0.1; // floor position 680
    grab_at(500, 300);
    move_to(500, 720);
    EXPECT_EQ(rect().y, 680);
}

TEST_F(DraggingTest, GrabbingTouchesTheActivityRecord) {
    window();
    t.process.activity.touch("fenn-1", true, t.clock_now);
    t.clock_now += std::chrono::seconds(3);
    grab_at(600, 350);
    const auto entry = t.process.activity.entry("fenn-1");
    EXPECT_FALSE(entry->pointer_over);
    EXPECT_EQ(entry->last_touch, t.clock_now);
}

TEST_F(DraggingTest, WithoutAGrabNothingMovesAndNothingIsSaved) {
    window();
    move_to(900, 900);
    drag_end(t.host, "fenn-1");
    EXPECT_EQ(rect(), (Rect{500, 300, 300, 400}));
    EXPECT_FALSE(saved());
}

// move_to supplies a cursor again, but the grab was never made, so a later position must not start
// one.
TEST_F(DraggingTest, AGrabWithoutACursorPositionHoldsNothing) {
    window();
    t.shell.cursor.reset();
    drag_start(t.host, "fenn-1");
    move_to(900, 900);
    EXPECT_EQ(rect(), (Rect{500, 300, 300, 400}));
}

// The window stays at (600, 350), where the last move before the loss left it. The later drag_end
// finds no grab and so saves nothing.
TEST_F(DraggingTest, LosingFocusDropsTheGrabWithoutSaving) {
    window();
    grab_at(600, 350);
    move_to(700, 400);
    drop_drag_on_focus_loss(t.host, "fenn-1");
    move_to(800, 500);
    drag_end(t.host, "fenn-1");
    EXPECT_EQ(rect(), (Rect{600, 350, 300, 400}));
    EXPECT_FALSE(saved());

    // A window that was already closed gets no runtime record back.
    drop_drag_on_focus_loss(t.host, "fenn-7");
    EXPECT_FALSE(t.state.runtime.value.contains("fenn-7"));
}

TEST_F(DraggingTest, RememberPositionNeedsAReadableWindow) {
    window().rect_readable = false;
    remember_position(t.host, "fenn-1");
    EXPECT_FALSE(saved());
    t.shell.windows.at("fenn-1").rect_readable = true;
    remember_position(t.host, "fenn-1");
    EXPECT_EQ(saved(), (Position{500, 300}));
}

} // namespace
} // namespace lumikin
