/*
 * Checks that opaque_region turns an alpha plane into the rectangles that cover its opaque pixels.
 * Pictures drawn as text become byte rows with padding, and the result is compared as a list, so
 * the order counts too: top to bottom, then left to right.
 */
#include "desktop_session/opaque_region.h"

#include <gtest/gtest.h>

#include <string>

namespace lumikin {
namespace {

// A picture drawn as text: '#' opaque, '+' half covered (above the cut), '-' faint (below it),
// '.' empty; each row padded to `stride` with opaque bytes the cut must never read as pixels.
std::vector<uint8_t> picture(const std::vector<std::string>& rows, int stride) {
    std::vector<uint8_t> alpha;
    for (const std::string& row : rows) {
        for (char c : row) alpha.push_back(c == '#' ? 255 : c == '+' ? 128 : c == '-' ? 127 : 0);
        // The stride must be at least the row's length; the subtraction is unsigned and would wrap
        // to a huge size otherwise.
        alpha.resize(alpha.size() + (stride - row.size()), 255);
    }
    return alpha;
}

TEST(OpaqueRegion, KeepsTheOpaquePixelsAsFewRectangles) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Rect> region;
    };
    // A run grows the rectangle above only if its left edge and width are the same: the widening
    // shape gives two rectangles, as does a repeat after an empty row.
    const Case cases[] = {
        {"empty frame", {"....", "...."}, {}},
        {"full frame", {"##", "##"}, {{0, 0, 2, 2}}},
        {"a block in the middle", {"....", ".##.", ".##.", "...."}, {{1, 1, 2, 2}}},
        {"two runs on a row", {"#..#"}, {{0, 0, 1, 1}, {3, 0, 1, 1}}},
        {"runs up to the right edge", {"..##", "..##"}, {{2, 0, 2, 2}}},
        {"a shape that widens", {".#.", "###"}, {{1, 0, 1, 1}, {0, 1, 3, 1}}},
        {"rows that repeat after a gap", {"#.", "..", "#."}, {{0, 0, 1, 1}, {0, 2, 1, 1}}},
        {"the cut between faint and half covered", {"-+", "+-"}, {{1, 0, 1, 1}, {0, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = int(c.rows[0].size()), stride = width + 3;
        const auto alpha = picture(c.rows, stride);
        EXPECT_EQ(opaque_region(alpha, width, int(c.rows.size()), stride), c.region);
    }
}

TEST(OpaqueRegion, AFrameSmallerThanItsSizeGivesNothing) {
    // Seven bytes are one short for 4×2 at stride 4, which needs 4 + 4. At stride 3 they would
    // reach, 3 + 4, but rows would overlap. For 3×2 at stride 4 they are just enough, 4 + 3, as
    // the last row needs no padding.
    const std::vector<uint8_t> alpha(7, 255);
    EXPECT_TRUE(opaque_region(alpha, 4, 2, 4).empty());
    EXPECT_TRUE(opaque_region(alpha, 4, 2, 3).empty());
    EXPECT_EQ(opaque_region(alpha, 3, 2, 4), (std::vector<Rect>{{0, 0, 3, 2}}));
}

} // namespace
} // namespace lumikin
