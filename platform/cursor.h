#pragma once
// The system pointer in physical pixels of the virtual desktop, read natively: the toolkit's
// position is in whole logical pixels, inexact at fractional scales. Safe from any thread.
#include "ground/pointer_reading.h"

#include <optional>

namespace lumikin::platform {

std::optional<PointerReading> pointer_reading();

} // namespace lumikin::platform
