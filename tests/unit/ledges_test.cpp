/*
 * Checks how window frames turn into ledges, the uncovered stretches of their top edges, and how a
 * point is matched to one ledge. Frames are listed front to back, so an earlier frame hides what
 * it covers of the top edges after it. Most limits are tested in pairs, one pixel short and
 * exactly met, so that a changed comparison shows up. The lookup tests use hand-made ledges and do
 * not depend on the building step.
 */
#include "placement/ledges/ledges.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using Frames = std::vector<FrameRect>;
using Ledges = std::vector<Ledge>;

// A Rect is x, y, width, height, while a Ledge is left, right, y. The frame {100, 300, 600, 400}
// thus gives the ledge {100, 700, 300}.
const Rect WORK{0, 0, 1920, 1040};

TEST(BuildLedges, TopEdgesOfFramesGiveLedgesWithinTheBounds) {
    struct Case {
        const char* what;
        Frames frames;
        Rect work;
        // Scales the least width of a ledge: 220 px at 1 and 220 * 1.5 = 330 px at 1.5.
        double s;
        Ledges expected;
    };
    // The top must lie at least 40 px inside the work area at both ends: with a bottom of 1040,
    // 1000 passes and 1001 does not. Under a 32 px bar a top at 60 is only 28 px down and is
    // dropped. Right and bottom edges are exclusive: a front window at y 100 with height 200 ends
    // at 300 and leaves row 300 free.
    const Case cases[] = {
        {"a plain window", {{100, 300, 600, 400}}, WORK, 1, {{100, 700, 300}}},
        {"top 39 px below the work area's top", {{100, 39, 600, 400}}, WORK, 1, {}},
        {"top 40 px below the work area's top", {{100, 40, 600, 400}}, WORK, 1, {{100, 700, 40}}},
        {"top 39 px above the work area's bottom", {{100, 1001, 600, 400}}, WORK, 1, {}},
        {"top 40 px above the work area's bottom", {{100, 1000, 600, 400}}, WORK, 1, {{100, 700, 1000}}},
        {"79 px tall", {{100, 300, 600, 79}}, WORK, 1, {}},
        {"80 px tall", {{100, 300, 600, 80}}, WORK, 1, {{100, 700, 300}}},
        {"bounds are relative to a work area below a top bar", {{100, 60, 600, 400}}, {0, 32, 1920, 1008}, 1, {}},
        {"a window in front splits the top edge, left piece first",
         {{400, 200, 200, 400}, {0, 300, 1200, 300}},
         WORK,
         1,
         {{0, 400, 300}, {600, 1200, 300}}},
        {"a window in front ending exactly on the top row does not cover it",
         {{400, 100, 200, 200}, {0, 300, 1200, 300}},
         WORK,
         1,
         {{0, 1200, 300}}},
        {"a window in front starting exactly on the top row covers it",
         {{400, 300, 200, 200}, {0, 300, 1200, 300}},
         WORK,
         1,
         {{0, 400, 300}, {600, 1200, 300}}},
        {"windows touching side by side do not cut each other",
         {{0, 200, 400, 400}, {400, 300, 600, 300}},
         WORK,
         1,
         {{0, 400, 200}, {400, 1000, 300}}},
        {"a window in front that the bounds drop still hides what it covers",
         {{0, 10, 1000, 500}, {100, 300, 600, 300}},
         WORK,
         1,
         {}},
        {"219 px at scale 1 is too narrow", {{100, 300, 219, 400}}, WORK, 1, {}},
        {"220 px at scale 1", {{100, 300, 220, 400}}, WORK, 1, {{100, 320, 300}}},
        {"329 px at scale 1.5 is too narrow", {{100, 300, 329, 400}}, WORK, 1.5, {}},
        {"330 px at scale 1.5", {{100, 300, 330, 400}}, WORK, 1.5, {{100, 430, 300}}},
        {"a window straddling the monitor's edge keeps its part on this monitor",
         {{1700, 500, 600, 300}},
         WORK,
         1,
         {{1700, 1920, 500}}},
        {"the width counts after clipping to the monitor", {{1701, 500, 600, 300}}, WORK, 1, {}},
        {"a window wholly on the next monitor gives nothing", {{2000, 300, 600, 400}}, WORK, 1, {}},
        {"monitors at negative coordinates",
         {{-1500, -700, 900, 400}},
         {-1920, -1000, 1920, 1000},
         1,
         {{-1500, -600, -700}}},
        {"ledges at the same height are never joined", {{0, 300, 200, 400}, {200, 300, 200, 400}}, WORK, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(build_ledges(c.frames, c.work, c.s), c.expected) << c.what;
}

TEST(BuildLedges, ASecondMonitorAtScaleOneAndAHalfSeesOnlyItsOwnPart) {
    const Rect second{1920, 0, 2880, 1560};
    // The first frame spans x 1700 to 2260. The third is 329 px wide, one short of the limit, even
    // before the second hides most of it.
    const Frames frames{{1700, 400, 560, 500}, {2400, 700, 320, 300}, {2400, 800, 329, 300}};
    // The straddling window leaves 340 px on the second monitor; 320 px is under the limit of 330.
    EXPECT_EQ(build_ledges(frames, second, 1.5), (Ledges{{1920, 2260, 400}}));
    // The same frames seen from the first monitor: 1920 - 1700 leaves 220 px, just enough at scale
    // 1, and the other two frames start beyond its edge.
    EXPECT_EQ(build_ledges(frames, WORK, 1), (Ledges{{1700, 1920, 400}}));
}

TEST(FindLedge, ClosestSpanningLedgeWithinToleranceAndTheEarlierOnATie) {
    // Three ledges overlap around x 200 at heights 290, 300 and 310, and a gap from 500 to 600
    // separates them from the last.
    const Ledges ledges{{0, 500, 300}, {100, 400, 290}, {100, 400, 310}, {600, 900, 300}};
    struct Case {
        int32_t x, y, tolerance;
        std::optional<Ledge> expected;
    };
    // The tolerance is inclusive: from y 320 the ledge at 310 is 10 away and matches, from 321 it
    // is 11 away and does not. It applies to height only, so x 550 in the gap finds nothing even
    // with 50.
    const Case cases[] = {
        {200, 300, 10, Ledge{0, 500, 300}},
        {200, 295, 10, Ledge{0, 500, 300}}, // 290 and 300 are both 5 away: the earlier wins
        {200, 291, 10, Ledge{100, 400, 290}},
        {200, 309, 10, Ledge{100, 400, 310}},
        {500, 300, 0, Ledge{0, 500, 300}}, // an end spans its own x
        {900, 300, 0, Ledge{600, 900, 300}},
        {550, 300, 50, std::nullopt},
        {200, 321, 10, std::nullopt},
        {200, 320, 10, Ledge{100, 400, 310}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_ledge(ledges, c.x, c.y, c.tolerance), c.expected) << c.x << "," << c.y << " ±" << c.tolerance;
    // Without ledges there is no match, however large the tolerance.
    EXPECT_EQ(find_ledge({}, 0, 0, 100), std::nullopt);
}

} // namespace
} // namespace lumikin
