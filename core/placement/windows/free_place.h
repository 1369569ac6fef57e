#pragma once
// Where a character added beside another opens, so that it never stands on top of a third.
#include "ground/geometry.h"
#include "ground/settings/settings.h"

#include <optional>
#include <vector>

namespace lumikin {

struct BesideRequest {
    Rect source;            // the source window, physical pixels
    SizeI size;             // the new window's, physical pixels
    int32_t gap = 0;        // between neighbours, physical pixels
    Position default_place; // where a window opens without a usable remembered position
};

// Directly left of the source, bottom edges level. Only where that place (or the default place it
// falls back to when it lies on no monitor) overlaps another character window by more than a
// quarter of the narrower one's width: the next place further left, then the places to the right
// of the source, along the same bottom line, each on a monitor and clear of the others. None
// where none is: the window then opens at the default placement.
std::optional<Position> place_beside(const BesideRequest& request, const std::vector<Rect>& others,
                                     const std::vector<Monitor>& monitors);

} // namespace lumikin
