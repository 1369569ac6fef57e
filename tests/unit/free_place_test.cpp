/*
 * Checks place_beside, which picks where a new window opens next to a source window, standing on
 * the same bottom line, or gives nothing when no place is free. A table test feeds it a source,
 * the open windows and the monitors and compares the answer; a second test uses a source of
 * another size. The expected positions follow from the constants: places lie 298 pixels apart on a
 * floor at 336.
 */
#include "placement/windows/free_place.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

const Monitor LEFT_MONITOR{{0, 0, 1280, 720}, {0, 0, 1280, 690}};
const Monitor RIGHT_MONITOR{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}};
// 288 × 384 windows with a 10 pixel gap: a place is 298 pixels from the next.
const SizeI SIZE{288, 384};
constexpr int32_t GAP = 10;
constexpr int32_t FLOOR_Y = 336; // a window standing on the 1280 × 720 monitor's bottom edge
// 972 + 288 = 1260, which leaves 20 pixels to the monitor's right edge. Cases that need the
// default place taken put a window at 972.
const Position DEFAULT_PLACE{972, FLOOR_Y};

Rect at(int32_t x, int32_t y = FLOOR_Y) { return {x, y, SIZE.width, SIZE.height}; }

struct BesideCase {
    const char* name;
    Rect source;
    std::vector<Rect> others; // the source among them, as the open windows are
    std::vector<Monitor> monitors;
    std::optional<Position> expected;
};

TEST(FreePlace, TakesTheFirstPlaceBesideTheSourceClearOfTheOthers) {
    // Places are tried to the left in steps of 298 before the right. A quarter of the width is 72:
    // the place at 674 reaches to 962, so a neighbour at 890 overlaps it by 72 and is tolerated,
    // while one at 889 overlaps by 73 and pushes the answer on to 376.
    const BesideCase cases[] = {
        {"left of the source", at(972), {at(972)}, {LEFT_MONITOR}, Position{674, FLOOR_Y}},
        {"left, though it leaves every monitor: it opens at the default place, which is free",
         at(20),
         {at(20)},
         {LEFT_MONITOR},
         Position{-278, FLOOR_Y}},
        {"a neighbour overlapping it by a quarter of the width at most leaves the left place",
         at(972),
         {at(972), at(674 + 216)},
         {LEFT_MONITOR},
         Position{674, FLOOR_Y}},
        {"further left past one neighbour", at(972), {at(972), at(674)}, {LEFT_MONITOR}, Position{376, FLOOR_Y}},
        {"further left past a neighbour overlapping by more than a quarter",
         at(972),
         {at(972), at(674 + 215)},
         {LEFT_MONITOR},
         Position{376, FLOOR_Y}},
        {"a neighbour above the bottom line does not crowd it",
         at(972),
         {at(972), at(674, -400)},
         {LEFT_MONITOR},
         Position{674, FLOOR_Y}},
        {"right when the left is full", at(376), {at(376), at(78), at(972)}, {LEFT_MONITOR}, Position{674, FLOOR_Y}},
        {"right when the left place leaves the monitors and the default place is taken",
         at(20),
         {at(20), at(972)},
         {LEFT_MONITOR},
         Position{318, FLOOR_Y}},
        {"none: the floor is full", at(972), {at(972), at(674), at(376), at(78)}, {LEFT_MONITOR}, std::nullopt},
        {"none without monitors, the default place being taken", at(972), {at(972)}, {}, std::nullopt},
        {"the left place on the other monitor",
         at(1300),
         {at(1300)},
         {LEFT_MONITOR, RIGHT_MONITOR},
         Position{1002, FLOOR_Y}},
        {"further left onto the other monitor",
         at(1600),
         {at(1600), at(1302)},
         {LEFT_MONITOR, RIGHT_MONITOR},
         Position{1004, FLOOR_Y}},
        {"right, across onto the other monitor",
         at(376),
         {at(376), at(78), at(674), at(972)},
         {LEFT_MONITOR, RIGHT_MONITOR},
         Position{1270, FLOOR_Y}},
        {"none on two full monitors' floor",
         at(2882),
         {at(2882), at(2584), at(2286), at(1988), at(1690), at(1392), at(1094), at(796), at(498), at(200), at(-98)},
         {LEFT_MONITOR, RIGHT_MONITOR},
         std::nullopt},
    };
    for (const BesideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_beside({c.source, SIZE, GAP, DEFAULT_PLACE}, c.others, c.monitors), c.expected);
    }
}

// The step to the left uses the new window's width, not the source's 576. The source's bottom is
// 100 + 768 = 868, so a window 384 high starts at 484.
TEST(FreePlace, KeepsTheBottomLineOfTheSourceForAnotherSize) {
    const Rect source{972, 100, 576, 768};
    EXPECT_EQ(place_beside({source, SIZE, GAP, DEFAULT_PLACE}, {source}, {LEFT_MONITOR}),
              (Position{972 - 298, 100 + 768 - 384}));
}

} // namespace
} // namespace lumikin
