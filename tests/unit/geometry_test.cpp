/*
 * Checks that doubles become 32-bit integers without overflow and that a rectangle leaves out its
 * right and bottom edges.
 */
#include "ground/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumikin {
namespace {

TEST(Conversions, TruncAndRoundSaturateAndHandleNaN) {
    struct Case {
        double v;
        int32_t trunc, round;
    };
    // Halves round away from zero, so -0.5 gives -1, while truncation gives 0. Values out of range
    // stop at the nearest limit, and NaN becomes 0.
    const Case cases[] = {
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {2.4999, 2, 2},
        {-0.5, 0, -1},
        {1e12, INT32_MAX, INT32_MAX},
        {-1e12, INT32_MIN, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MAX, INT32_MAX},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trunc_i32(c.v), c.trunc) << c.v;
        EXPECT_EQ(round_i32(c.v), c.round) << c.v;
    }
}

TEST(Rect, ContainsIsHalfOpen) {
    // x runs from -100 to -1 and y from 0 to 49; 0 and 50 are the first values outside.
    const Rect r{-100, 0, 100, 50};
    EXPECT_TRUE(r.contains(-100, 0));
    EXPECT_TRUE(r.contains(-1, 49));
    EXPECT_FALSE(r.contains(0, 10));
    EXPECT_FALSE(r.contains(-50, 50));
}

} // namespace
} // namespace lumikin
