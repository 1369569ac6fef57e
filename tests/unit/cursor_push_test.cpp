#include "fake_shell.h"
#include "doors/page_interface/cursor_push.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using nlohmann::json;
using testing::SentEvent;

json at(double x, double y, double w = 288, double h = 384) { return {{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

TEST(CursorPush, OverOrNearAWindowWhenMovedAndOnceWhenItLeaves) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.add_window("fenn-2", {1000, 100, 432, 576}, 1.5); // 288 × 384 logical
    CursorPush push;

    struct Step {
        const char* name;
        std::optional<PointF> cursor;
        std::vector<SentEvent> heard;
    };
    const Step steps[] = {
        {"over fenn-1", PointF{150, 200}, {{"fenn-1", "cursor", at(50, 100)}}},
        {"still over fenn-1: nothing new", PointF{150, 200}, {}},
        {"beside fenn-1", PointF{50, 200}, {{"fenn-1", "cursor", at(-50, 100)}}},
        {"still beside it: nothing new", PointF{50, 200}, {}},
        {"unreadable pointer", std::nullopt, {}},
        {"past fenn-1's reach, near fenn-2",
         PointF{700, 200},
         {{"fenn-1", "cursor", at(600, 100)}, {"fenn-2", "cursor", at(-200, 200.0 / 3)}}},
        {"fenn-1 has heard its last", PointF{700, 200}, {}},
        {"150 physical pixels into fenn-2 at scale 1.5 is 100 logical",
         PointF{1150, 250},
         {{"fenn-2", "cursor", at(100, 100)}}},
    };
    for (const auto& step : steps) {
        t.shell.cursor = step.cursor;
        t.shell.events.clear();
        push.step(t.host);
        ASSERT_EQ(t.shell.events.size(), step.heard.size()) << step.name;
        for (size_t i = 0; i < step.heard.size(); ++i) {
            EXPECT_EQ(t.shell.events[i].label, step.heard[i].label) << step.name;
            EXPECT_EQ(t.shell.events[i].name, step.heard[i].name) << step.name;
            EXPECT_EQ(t.shell.events[i].payload, step.heard[i].payload) << step.name;
        }
    }
}

TEST(CursorPush, AWindowThatMovedUnderAStillPointerHearsTheNewPosition) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.cursor = PointF{50, 200};
    CursorPush push;
    push.step(t.host);
    t.shell.windows["fenn-1"].rect.x = 90;
    t.shell.events.clear();
    push.step(t.host);
    ASSERT_EQ(t.shell.events.size(), 1u);
    EXPECT_EQ(t.shell.events[0].payload, at(-40, 100));
}

TEST(CursorPush, AStillPointerIsRepeatedOnlyToTheWindowItIsOverOncePerRepeat) {
    testing::TestHost t;
    t.shell.add_window("fenn-1", {100, 100, 288, 384});
    t.shell.add_window("fenn-2", {400, 100, 288, 384});
    t.shell.cursor = PointF{150, 200}; // over fenn-1, near fenn-2
    CursorPush push;
    push.step(t.host);
    ASSERT_EQ(t.shell.events.size(), 2u);

    struct Step {
        std::chrono::milliseconds later;
        std::vector<std::string> heard;
    };
    const Step steps[] = {{CURSOR_REPEAT - std::chrono::milliseconds(1), {}},
                          {std::chrono::milliseconds(1), {"fenn-1"}},
                          {CURSOR_PUSH_PERIOD, {}},
                          {CURSOR_REPEAT, {"fenn-1"}}};
    for (const auto& step : steps) {
        t.clock_now += step.later;
        t.shell.events.clear();
        push.step(t.host);
        std::vector<std::string> heard;
        for (const auto& e : t.shell.events) heard.push_back(e.label);
        EXPECT_EQ(heard, step.heard) << "after " << step.later.count() << " ms";
        for (const auto& e : t.shell.events) EXPECT_EQ(e.payload, at(50, 100));
    }
}

} // namespace
} // namespace lumikin
