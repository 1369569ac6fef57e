#include "gallery.h"

#include <charconv>
#include <set>
#include <vector>

namespace lumikin {
namespace {

constexpr const char* BUILTIN_GALLERY_ID = "nimbi";

// The path a character shows for the entry. Downloaded files need the models folder, which
// the download work resolves; until then only the built-in entry has a source.
std::optional<std::string> model_source(const std::string& id) {
    if (id == BUILTIN_GALLERY_ID) return std::string(BUILTIN_MODEL);
    return std::nullopt;
}

bool is_downloaded(const GalleryModel& model) { return model.id == BUILTIN_GALLERY_ID; }

// to_chars, unlike printf, ignores the C locale, which Qt sets from the user's settings on
// Unix: a German locale must not turn 11.8 into 11,8.
std::string download_size_text(uint64_t bytes) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, double(bytes) / 1048576.0, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
}

MenuItem entry_item(const GalleryModel& model, const std::optional<std::string>& current,
                    const std::set<std::string>& downloading) {
    const std::optional<std::string> source = model_source(model.id);
    const bool is_current = current && source && *current == *source;
    std::string label;
    if (is_current) label = model.name + " ✓";
    else if (downloading.count(model.id)) label = model.name + " (받는 중…)";
    else if (is_downloaded(model)) label = model.name;
    else label = model.name + " (받기 " + download_size_text(model.size) + "MB)";
    return MenuItem::plain("gal:" + model.id, std::move(label), !is_current);
}

} // namespace

// The catalogue is not fetched yet: it stays empty and the submenu shows its placeholder.
void refresh_catalogue(Host&) {}

MenuItem build_gallery_submenu(Host& host, const std::optional<std::string>& current_model) {
    std::vector<GalleryModel> catalogue;
    {
        std::lock_guard guard(host.state.catalogue.lock);
        catalogue = host.state.catalogue.value;
    }
    std::set<std::string> downloading;
    {
        std::lock_guard guard(host.state.downloading.lock);
        downloading = host.state.downloading.value;
    }
    std::vector<MenuItem> items;
    if (catalogue.empty())
        items.push_back(MenuItem::plain("gal-wait", "목록을 받는 중… (잠시 뒤 다시 열어 주세요)", false));
    for (const GalleryModel& model : catalogue) items.push_back(entry_item(model, current_model, downloading));
    return MenuItem::submenu("캐릭터 모음", std::move(items));
}

// Gallery downloads are not built yet: choosing an entry changes nothing.
void choose_gallery_model(Host&, const std::string&, const std::string&) {}

} // namespace lumikin
