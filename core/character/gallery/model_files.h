#pragma once
// Where gallery models live on disk and whether one is there.
#include "character/host/character_host.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr const char* BUILTIN_GALLERY_ID = "nimbi";

// "{id}.vrm" in the models folder; none without a models folder or for an unsafe id.
std::optional<std::filesystem::path> model_file_path(CharacterHost& host, const std::string& id);
// The model path a character shows for the entry: the built-in model for "nimbi", else the file.
std::optional<std::string> model_source(CharacterHost& host, const std::string& id);
// Present and complete: a non-empty file of the catalogue's size (any size when it gives none).
bool is_downloaded(CharacterHost& host, const GalleryModel& model);

} // namespace lumikin
