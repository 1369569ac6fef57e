#pragma once
// A fullscreen application (a film, a game, a presentation) owns its monitor: characters there
// are neither raised over it nor wander.
#include "character/host/character_host.h"

#include <optional>

namespace lumikin {

// The monitor that the foreground window covers whole, when it does.
std::optional<Rect> fullscreen_monitor(CharacterHost& host, const std::optional<ForegroundWindow>& foreground);
// Whether the character's window centre lies on that monitor.
bool on_monitor(const Rect& window, const Rect& monitor);

} // namespace lumikin
