#pragma once
// The part of a drawn frame a window keeps when it is cut to its picture (where no compositor
// blends its empty pixels away): runs of opaque pixels along each row as rectangles, with
// consecutive rows of the same runs joined into one.
#include "geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lumikin {

// Half-covered edge pixels drawn without blending look darker than the desktop behind: only
// pixels at least this opaque are kept.
constexpr uint8_t CUT_ALPHA = 128;

// `alpha` holds `height` rows of `width` alpha values, each row `stride` bytes after the last.
std::vector<Rect> opaque_region(std::span<const uint8_t> alpha, int width, int height, int stride,
                                uint8_t threshold = CUT_ALPHA);

} // namespace lumikin
