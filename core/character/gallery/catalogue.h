#pragma once
// The gallery's catalogue file and where the gallery lives.
#include "ground/result.h"
#include "character/host/gallery_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

inline constexpr size_t MAX_GALLERY_MODELS = 100;
inline constexpr uint64_t GALLERY_MODEL_LIMIT = 209'715'200; // 200 MiB
inline constexpr const char* DEFAULT_GALLERY_BASE_URL = "https://downloads.lumikin.app/";

// The folder of the update manifest, ending in "/"; the built-in base when that is no https URL.
std::string gallery_base_url(const std::string& updater_endpoint);

// 1 to 40 of a–z, 0–9 and "-": safe as a file name stem and in a URL.
bool is_valid_gallery_id(std::string_view id);

// The entries of a models.json body that pass the filters, in file order, at most
// MAX_GALLERY_MODELS. A body that is not a well-formed catalogue fails as a whole.
Result<std::vector<GalleryModel>> parse_catalogue(std::string_view body);

} // namespace lumikin
