/*
 * Checks conversion between logical and physical pixels for points, rectangles and lengths. The
 * table of points runs in both directions, so each case also shows that the two conversions undo
 * each other.
 */
#include "ground/pixel_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumikin {
namespace {

struct Conversion {
    const char* name;
    ScreenScale screen;
    PointF logical, physical;
};

class Converts : public ::testing::TestWithParam<Conversion> {};

TEST_P(Converts, BothWays) {
    const Conversion& c = GetParam();
    const PointF p = to_physical(c.logical, c.screen);
    EXPECT_DOUBLE_EQ(p.x, c.physical.x);
    EXPECT_DOUBLE_EQ(p.y, c.physical.y);
    const PointF l = to_logical(c.physical, c.screen);
    EXPECT_DOUBLE_EQ(l.x, c.logical.x);
    EXPECT_DOUBLE_EQ(l.y, c.logical.y);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A point is scaled by its distance from the screen's origin, and the origin itself stays put: at
// ratio 2 from 1920, 2020 becomes 1920 + 100 × 2 = 2120. Left of the desktop's origin, -1180
// becomes -1280 + 100 × 1.5 = -1130.
INSTANTIATE_TEST_SUITE_P(
    PixelRatio, Converts,
    ::testing::Values(Conversion{"RatioOne", {{0, 0}, 1}, {100, 50}, {100, 50}},
                      Conversion{"OneAndAHalf", {{0, 0}, 1.5}, {100, 50}, {150, 75}},
                      // A second screen scales from its own origin, not the desktop's.
                      Conversion{"SecondScreenAtTwo", {{1920, 0}, 2}, {2020, 10}, {2120, 20}},
                      Conversion{"ScreenLeftOfTheOrigin", {{-1280, -200}, 1.5}, {-1180, -100}, {-1130, -50}},
                      Conversion{"UnusableRatioCountsAsOne", {{0, 0}, NaN}, {7, 9}, {7, 9}},
                      Conversion{"ZeroRatioCountsAsOne", {{0, 0}, 0}, {7, 9}, {7, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelRatio, RectsAndLengthsRoundAndSaturate) {
    EXPECT_EQ(to_physical(10, 20, 288, 384, {{0, 0}, 1.5}), (Rect{15, 30, 432, 576}));
    EXPECT_EQ(length_to_logical(432, 1.5), 288);
    EXPECT_EQ(length_to_logical(433, 2), 217); // halves away from zero
    // Twice 1e308 is past the range of a double and becomes infinity, while -1e308 below stays
    // finite; both must end at the int32 limits.
    EXPECT_EQ(length_to_physical(1e308, 2), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(length_to_logical(-1e308, 1), std::numeric_limits<int32_t>::min());
}

} // namespace
} // namespace lumikin
