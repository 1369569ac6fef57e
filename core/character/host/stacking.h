#pragma once
// Where a character window stands among the others: kept on top, or below all for a while.
#include "ground/result.h"

#include <optional>
#include <string>

namespace lumikin {

class Stacking {
public:
    virtual ~Stacking() = default;
    virtual std::optional<bool> always_on_top(const std::string& label) = 0;
    virtual Status set_always_on_top(const std::string& label, bool on) = 0;
    // Back to the top of the topmost windows without taking the focus; not waited for.
    virtual void raise_topmost(const std::string& label) = 0;
    // Below every other window, for as long as a fullscreen application owns its monitor; not waited for.
    virtual void lower_to_bottom(const std::string& label) = 0;
};

} // namespace lumikin
