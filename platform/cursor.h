#pragma once
// The system cursor in physical pixels of the virtual desktop, read natively: the toolkit's
// position is in whole logical pixels, inexact at fractional scales. Safe from any thread.
#include <optional>

namespace lumikin::platform {

struct PhysicalPoint {
    double x = 0, y = 0;
};

std::optional<PhysicalPoint> cursor_position();

} // namespace lumikin::platform
