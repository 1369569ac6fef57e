#pragma once
// The one way a model becomes a character's model: its page may read it, its settings keep it
// and its page loads it.
#include "character/host/character_host.h"

#include <string>

namespace lumikin {

void apply_model(CharacterHost& host, const std::string& label, const std::string& path);

} // namespace lumikin
