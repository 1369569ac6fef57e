#pragma once
// The online gallery of ready-made characters: its catalogue, its submenu and its downloads.
#include "../host.h"
#include "../menu/menu_model.h"

#include <optional>
#include <string>

namespace lumikin {

// Starts a background fetch of the catalogue when the last one is old enough; never waits.
void refresh_catalogue(Host& host);

// The "캐릭터 모음" submenu from the catalogue in memory, marking the model the character shows now.
MenuItem build_gallery_submenu(Host& host, const std::optional<std::string>& current_model);

// The user chose the gallery entry `id` in the menu of the character `label`.
void choose_gallery_model(Host& host, const std::string& label, const std::string& id);

} // namespace lumikin
