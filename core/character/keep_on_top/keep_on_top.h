#pragma once
// Character layer: stands on placement and the ground.
// Puts the always-on-top characters back in front of other topmost windows twice a second.
#include "character/host/character_host.h"

#include <chrono>

namespace lumikin {

inline constexpr std::chrono::milliseconds KEEP_ON_TOP_PERIOD{500};

// One pass; does nothing while a menu is open or a shell surface has the foreground.
void keep_on_top_pass(CharacterHost& host);
// Body of the keep-on-top thread, started once during setup; never returns.
[[noreturn]] void keep_on_top_loop(CharacterHost& host);

} // namespace lumikin
