#include "catalogue.h"

#include "ground/text/utf8.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace lumikin {
namespace {

using nlohmann::json;

constexpr size_t MAX_NAME_CHARACTERS = 40;

// Unicode's White_Space property.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Invisible characters that would only let two names look alike; the joiners U+200C and U+200D
// stay, since scripts and emoji need them.
bool is_invisible_filler(char32_t c) { return c == 0x200B || c == 0x2060 || c == 0xFEFF; }

// Controls (C0, DEL, C1; a tab or a line feed too) would ring, break or show as glyphs on the
// notice line and in the menu: each becomes a space, and invisible fillers go.
std::string shown_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for_each_scalar(name, [&](char32_t c, std::string_view bytes) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) out += ' ';
        else if (!is_invisible_filler(c)) out += bytes;
        return true;
    });
    return out;
}

bool keeps(const GalleryModel& m) {
    if (!is_valid_gallery_id(m.id) || m.size > GALLERY_MODEL_LIMIT) return false;
    size_t characters = 0;
    bool blank = true; // empty once trimmed
    for_each_scalar(m.name, [&](char32_t c, std::string_view) {
        ++characters;
        blank = blank && is_white_space(c);
        return true;
    });
    return characters <= MAX_NAME_CHARACTERS && !blank;
}

Result<GalleryModel> entry_from(const json& element) {
    using R = Result<GalleryModel>;
    GalleryModel m;
    const json* id = nullptr;
    const json* name = nullptr;
    const json* size = nullptr;
    if (element.is_object()) {
        if (auto it = element.find("id"); it != element.end()) id = &*it;
        if (auto it = element.find("name"); it != element.end()) name = &*it;
        if (auto it = element.find("size"); it != element.end()) size = &*it;
    } else if (element.is_array()) {
        if (element.size() < 2 || element.size() > 3) return R::failure("목록 항목의 길이가 맞지 않습니다");
        id = &element[0];
        name = &element[1];
        if (element.size() == 3) size = &element[2];
    } else {
        return R::failure("목록 항목이 객체나 배열이 아닙니다");
    }
    if (!id) return R::failure("목록 항목에 id가 없습니다");
    if (!name) return R::failure("목록 항목에 name이 없습니다");
    if (!id->is_string() || !name->is_string()) return R::failure("목록 항목의 id나 name이 문자열이 아닙니다");
    m.id = id->get<std::string>();
    m.name = shown_name(name->get<std::string>());
    if (size) {
        if (!size->is_number_unsigned()) return R::failure("목록 항목의 size가 0 이상의 정수가 아닙니다");
        m.size = size->get<uint64_t>();
    }
    return m;
}

} // namespace

std::string gallery_base_url(const std::string& updater_endpoint) {
    const size_t slash = updater_endpoint.rfind('/');
    if (slash != std::string::npos) {
        std::string base = updater_endpoint.substr(0, slash) + "/";
        // "https://" alone names no server.
        constexpr std::string_view scheme = "https://";
        if (base.size() > scheme.size() && base.starts_with(scheme)) return base;
    }
    return DEFAULT_GALLERY_BASE_URL;
}

bool is_valid_gallery_id(std::string_view id) {
    if (id.empty() || id.size() > 40) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

Result<std::vector<GalleryModel>> parse_catalogue(std::string_view body) {
    using R = Result<std::vector<GalleryModel>>;
    // The reader keeps the last of two equal keys; the catalogue calls that an error.
    std::vector<std::set<std::string>> keys_by_depth;
    bool duplicate = false;
    const json document = json::parse(
        body.begin(), body.end(),
        [&](int depth, json::parse_event_t event, json& value) {
            const auto level = static_cast<size_t>(depth);
            if (event == json::parse_event_t::object_start) {
                keys_by_depth.resize(level + 2);
                keys_by_depth[level + 1].clear();
            } else if (event == json::parse_event_t::key) {
                if (keys_by_depth.size() <= level) keys_by_depth.resize(level + 1);
                if (!keys_by_depth[level].insert(value.get<std::string>()).second) duplicate = true;
            }
            return true;
        },
        false);
    if (document.is_discarded()) return R::failure("목록이 올바른 JSON이 아닙니다");
    if (duplicate) return R::failure("목록 항목에 같은 키가 두 번 있습니다");
    if (!document.is_array()) return R::failure("목록이 배열이 아닙니다");
    std::vector<GalleryModel> kept;
    std::set<std::string> ids; // an id names one file: its first entry stands, later ones are dropped
    for (const json& element : document) {
        Result<GalleryModel> entry = entry_from(element);
        if (!entry) return R::failure(entry.error());
        if (keeps(entry.value()) && kept.size() < MAX_GALLERY_MODELS && ids.insert(entry.value().id).second)
            kept.push_back(std::move(entry.value()));
    }
    return kept;
}

} // namespace lumikin
