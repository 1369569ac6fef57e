/*
 * Scans the alpha rows from top to bottom, keeping the runs of the current band open until a row
 * differs, then writes them out as rectangles.
 */
#include "opaque_region.h"

namespace lumikin {
namespace {

struct Run {
    int32_t left, right; // [left, right)
    bool operator==(const Run&) const = default;
};

void runs_of(const uint8_t* row, int width, uint8_t threshold, std::vector<Run>& runs) {
    runs.clear();
    for (int x = 0; x < width;) {
        while (x < width && row[x] < threshold) ++x;
        const int left = x;
        while (x < width && row[x] >= threshold) ++x;
        if (x > left) runs.push_back({left, x});
    }
}

} // namespace

std::vector<Rect> opaque_region(std::span<const uint8_t> alpha, int width, int height, int stride, uint8_t threshold) {
    std::vector<Rect> region;
    // The last row needs no padding: width 5, stride 8 and height 3 take 8 × 2 + 5 = 21 bytes.
    if (width <= 0 || height <= 0 || stride < width || alpha.size() < size_t(stride) * (height - 1) + width)
        return region;
    std::vector<Run> open, row;
    int32_t open_top = 0;
    const auto close = [&](int32_t bottom) {
        for (const Run& r : open) region.push_back({r.left, open_top, r.right - r.left, bottom - open_top});
    };
    for (int y = 0; y < height; ++y) {
        runs_of(alpha.data() + size_t(y) * stride, width, threshold, row);
        if (row == open) continue;
        close(y);
        open.swap(row);
        open_top = y;
    }
    // Writes the band still open at the bottom edge; without it the last rows would be lost.
    close(height);
    return region;
}

} // namespace lumikin
