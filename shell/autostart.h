#pragma once
// Start with the system: the Run key on Windows, an XDG autostart entry elsewhere.
#include "result.h"

namespace lumikin {

Result<bool> autostart_is_on();
Status switch_autostart(bool on);

} // namespace lumikin
