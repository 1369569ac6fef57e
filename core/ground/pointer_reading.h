#pragma once
// The pointer as the display reports it.
#include "geometry.h"

namespace lumikin {

struct PointerReading {
    PointF at;                  // physical screen pixels
    bool under_a_window = true; // the display names one of its windows under the pointer
};

} // namespace lumikin
