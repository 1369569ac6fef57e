#pragma once
// Character layer: stands on placement and the ground.
// The online gallery of ready-made characters: its catalogue, its submenu and its downloads.
#include "character/host/character_host.h"
#include "ground/menu_model.h"

#include <chrono>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr std::chrono::seconds CATALOGUE_REFRESH_INTERVAL{600};
inline constexpr std::chrono::seconds CATALOGUE_TIMEOUT{15};
inline constexpr uint64_t CATALOGUE_LIMIT = 524'288; // 512 KiB
inline constexpr std::chrono::seconds DOWNLOAD_TIMEOUT{600};

// Starts a background fetch of the catalogue unless one started less than ten minutes ago;
// never waits. A failed fetch lets the next call try again at once. Fails when no thread can be
// had for it.
Status refresh_catalogue(CharacterHost& host);

// The "캐릭터 모음" submenu from the catalogue in memory, marking the model the character shows now.
MenuItem build_gallery_submenu(CharacterHost& host, const std::optional<std::string>& current_model);

// The user chose the gallery entry `id` in the menu of the character `label`: shows it at once
// when it is on disk, else downloads it in the background (one download per id at a time).
void choose_gallery_model(CharacterHost& host, const std::string& label, const std::string& id);

// The background download of `model` into `destination`, shown on `label` when it succeeds;
// a failure ends in a diagnostic line and a warning box.
void download_model(CharacterHost& host, const std::string& label, const GalleryModel& model,
                    const std::string& destination);

} // namespace lumikin
