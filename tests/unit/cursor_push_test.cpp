/*
 * Checks how the pointer's position reaches the character windows as cursor events. The tests feed
 * CursorPush one reading after another and compare what the fake shell collected; the push
 * remembers earlier steps, so their order matters. A change is sent to windows the pointer is over
 * or near and once more to one it has just left, while a still pointer is repeated at intervals to
 * the window it is over. The constructor's flag decides whether a pointer with no X window under
 * it counts as away.
 */
#include "fake_shell.h"
#include "doors/page_interface/cursor_push.h"

#include <gtest/gtest.h>

#include <span>

namespace lumikin {
namespace {

using nlohmann::json;
using testing::SentEvent;

// The payload a window hears: the position from its top left corner, negative to the left of it or
// above, and its size, all in logical pixels.
json at(double x, double y, double w = 288, double h = 384) { return {{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

std::optional<PointerReading> over(double x, double y) { return PointerReading{{x, y}, true}; }
// Through XWayland over a native window: the position is the last one seen over an X window.
std::optional<PointerReading> away_at(double x, double y) { return PointerReading{{x, y}, false}; }

struct Step {
    const char* name;
    std::optional<PointerReading> reading;
    std::vector<SentEvent> heard;
};

// Each step `later` after the one before: what the windows heard.
void expect_heard(testing::TestHost& t, CursorPush& push, std::span<const Step> steps,
                  std::chrono::milliseconds later = {}) {
    for (const auto& step : steps) {
        // The clock moves before the step, so a later of CURSOR_REPEAT makes a repeat due at each
        // step.
        t.clock_now += later;
        t.shell.events.clear();
        push.step(t.host, step.reading);
        // A fatal check, because the loop below indexes both lists by the expected size. It leaves
        // only this function; the calling test goes on and is marked as failed.
        ASSERT_EQ(t.shell.events.size(), step.heard.size()) << step.name;
        for (size_t i = 0; i < step.heard.size(); ++i) {
            EXPECT_EQ(t.shell.events[i].label, step.heard[i].label) << step.name;
            EXPECT_EQ(t.shell.events[i].name, step.heard[i].name) << step.name;
            EXPECT_EQ(t.shell.events[i].payload, step.heard[i].payload) << step.name;
        }
    }
}

TEST(CursorPush, OverOrNearAWindowWhenMovedAndOnceWhenItLeaves) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.add_window("fenn-2", {1000, 100, 432, 576}, 1.5); // 288 × 384 logical
    CursorPush push;
    // Positions are the reading less the window's corner, divided by its scale: for fenn-2, (700 −
    // 1000) / 1.5 = −200 and (200 − 100) / 1.5 = 66.7. The clock stands still here, so no repeat
    // falls due.
    const Step steps[] = {
        {"over fenn-1", over(150, 200), {{"fenn-1", "cursor", at(50, 100)}}},
        {"still over fenn-1: nothing new", over(150, 200), {}},
        {"beside fenn-1", over(50, 200), {{"fenn-1", "cursor", at(-50, 100)}}},
        {"still beside it: nothing new", over(50, 200), {}},
        {"unreadable pointer", std::nullopt, {}},
        {"past fenn-1's reach, near fenn-2",
         over(700, 200),
         {{"fenn-1", "cursor", at(600, 100)}, {"fenn-2", "cursor", at(-200, 200.0 / 3)}}},
        {"fenn-1 has heard its last", over(700, 200), {}},
        {"150 physical pixels into fenn-2 at scale 1.5 is 100 logical",
         over(1150, 250),
         {{"fenn-2", "cursor", at(100, 100)}}},
    };
    expect_heard(t, push, steps);
}

TEST(CursorPush, AWindowThatMovedUnderAStillPointerHearsTheNewPosition) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    CursorPush push;
    push.step(t.host, over(50, 200));
    t.shell.windows["fenn-1"].rect.x = 90;
    t.shell.events.clear();
    push.step(t.host, over(50, 200));
    ASSERT_EQ(t.shell.events.size(), 1u);
    // With its left edge at 90 the window has the pointer at 50 − 90 = −40. News is judged by the
    // place relative to the window, not by the place on the screen.
    EXPECT_EQ(t.shell.events[0].payload, at(-40, 100));
}

TEST(CursorPush, AStillPointerIsRepeatedOnlyToTheWindowItIsOverOncePerRepeat) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.add_window("fenn-2", {400, 100, 288, 384});
    const auto still = over(150, 200); // over fenn-1, near fenn-2
    CursorPush push;
    push.step(t.host, still);
    ASSERT_EQ(t.shell.events.size(), 2u);

    struct Step {
        std::chrono::milliseconds later;
        std::vector<std::string> heard;
    };
    // The waits add up: 1 ms short of a repeat, then exactly on it, then one push period after it,
    // which is too soon, and then long enough again. fenn-2 stays silent because the pointer is
    // only near it.
    const Step steps[] = {{CURSOR_REPEAT - std::chrono::milliseconds(1), {}},
                          {std::chrono::milliseconds(1), {"fenn-1"}},
                          {CURSOR_PUSH_PERIOD, {}},
                          {CURSOR_REPEAT, {"fenn-1"}}};
    for (const auto& step : steps) {
        t.clock_now += step.later;
        t.shell.events.clear();
        push.step(t.host, still);
        std::vector<std::string> heard;
        for (const auto& e : t.shell.events) heard.push_back(e.label);
        EXPECT_EQ(heard, step.heard) << "after " << step.later.count() << " ms";
        for (const auto& e : t.shell.events) EXPECT_EQ(e.payload, at(50, 100));
    }
}

// XWayland names no window under a pointer over native windows, and leaves its position where it
// was: over a character, a stale position would hold the character under the pointer.
TEST(CursorPush, ThroughXWaylandAPointerUnderNoWindowIsAwayOnceToTheWindowsNearIt) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.add_window("fenn-2", {1000, 100, 288, 384});
    CursorPush push(true);
    // Being away carries no position, so a page cannot mistake the stale one for a place.
    const json away = {{"away", true}};
    const Step steps[] = {
        {"over fenn-1", over(150, 200), {{"fenn-1", "cursor", at(50, 100)}}},
        {"left for a native window: fenn-1 hears it is away", away_at(150, 200), {{"fenn-1", "cursor", away}}},
        {"still away: nothing new, not even a repeat", away_at(150, 200), {}},
        {"back over an X window at the same place", over(150, 200), {{"fenn-1", "cursor", at(50, 100)}}},
    };
    // A full repeat passes before each step, so the silence in the third one is due to the pointer
    // being away and not to the time. fenn-2 is too far off to hear anything.
    expect_heard(t, push, steps, CURSOR_REPEAT);
}

// On an X desktop of its own the root is a place like any other: the character over it still
// hears the pointer.
TEST(CursorPush, OnAPlainXDesktopThePointerOverTheRootIsAPlace) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    CursorPush push(false);
    // The same reading that meant away in the test above gives a position when the flag is false.
    const Step steps[] = {{"over the root", away_at(150, 200), {{"fenn-1", "cursor", at(50, 100)}}}};
    expect_heard(t, push, steps);
}

} // namespace
} // namespace lumikin
