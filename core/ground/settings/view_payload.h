#pragma once
// What a page is told of its character's look: the "view" event, sent by the menu and answered
// to the page's own asking.
#include "settings.h"

#include <nlohmann/json.hpp>

namespace lumikin {

// { opacity (null when not finite), hoverReveal, mode }: the "view" event's payload.
nlohmann::json view_payload(const FennConfig& cfg);

} // namespace lumikin
