// The gallery's catalogue on any body a server could send: never a crash, and what it accepts
// keeps to the filters the menu and the downloads rely on.
#include "character/gallery/catalogue.h"

#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = lumikin::parse_catalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        if (parsed.error().empty()) std::abort();
        return 0;
    }
    if (parsed.value().size() > lumikin::MAX_GALLERY_MODELS) std::abort();
    for (const lumikin::GalleryModel& m : parsed.value())
        if (!lumikin::is_valid_gallery_id(m.id) || m.name.empty() || m.size > lumikin::GALLERY_MODEL_LIMIT)
            std::abort();
    return 0;
}
