#pragma once
// Placement layer: stands on the ground.
// Where a character can stand besides the floor: the uncovered top edges of other windows.
#include "ground/geometry.h"

#include <optional>
#include <vector>

namespace lumikin {

// The visible frame of another application's top-level window. Frame lists run front to back.
using FrameRect = Rect;

// A surface at height y from left to right, both ends included.
struct Ledge {
    int32_t left = 0, right = 0, y = 0;
    bool spans(int32_t x) const { return left <= x && x <= right; }
    bool operator==(const Ledge&) const = default;
};

// The ledges offered to a character on the monitor with work area `work` at scale s: front
// window first, then left to right.
std::vector<Ledge> build_ledges(const std::vector<FrameRect>& frames, const Rect& work, double s);
// The ledge spanning x closest to height y within tolerance; the earlier one on a tie.
std::optional<Ledge> find_ledge(const std::vector<Ledge>& ledges, int32_t x, int32_t y, int32_t tolerance);

} // namespace lumikin
