#include "windows.h"

#include <cmath>

namespace lumikin {

std::optional<double> scale_of(PlacementHost& host, const std::string& label) {
    auto s = host.windows.scale_factor(label);
    // A zero or broken factor would turn every size into nonsense; treat it as unreadable.
    if (!s || !std::isfinite(*s) || *s <= 0) return std::nullopt;
    return s;
}

double scale_or_one(PlacementHost& host, const std::string& label) { return scale_of(host, label).value_or(1.0); }

} // namespace lumikin
