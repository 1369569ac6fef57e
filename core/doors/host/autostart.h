#pragma once
// Starting with the system.
#include "ground/result.h"

namespace lumikin {

class Autostart {
public:
    virtual ~Autostart() = default;
    virtual Result<bool> autostart_enabled() = 0;
    virtual Status set_autostart(bool on) = 0;
};

} // namespace lumikin
