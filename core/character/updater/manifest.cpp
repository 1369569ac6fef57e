/*
 * Turns the update manifest's JSON into a Manifest, stopping at the first thing that does not fit.
 * A version and a platforms object are required, while notes and pub_date stay empty when absent.
 */
#include "manifest.h"

#include <nlohmann/json.hpp>

namespace lumikin {
namespace {

using nlohmann::json;

// A value of the wrong type counts as missing: numeric notes are ignored, but a numeric version
// fails the parse.
const json* text_field(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

} // namespace

Result<Manifest> parse_manifest(std::string_view text) {
    using R = Result<Manifest>;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return R::failure("업데이트 정보가 JSON이 아닙니다");
    Manifest manifest;
    const json* version = text_field(doc, "version");
    if (!version) return R::failure("업데이트 정보에 버전이 없습니다");
    manifest.version = version->get<std::string>();
    if (const json* notes = text_field(doc, "notes")) manifest.notes = notes->get<std::string>();
    if (const json* date = text_field(doc, "pub_date")) manifest.pub_date = date->get<std::string>();
    auto platforms = doc.find("platforms");
    if (platforms == doc.end() || !platforms->is_object()) return R::failure("업데이트 정보에 플랫폼 목록이 없습니다");
    for (const auto& [name, entry] : platforms->items()) {
        const json* url = entry.is_object() ? text_field(entry, "url") : nullptr;
        const json* signature = entry.is_object() ? text_field(entry, "signature") : nullptr;
        // One bad entry refuses the whole manifest, even if it belongs to another platform. An
        // empty platforms object passes, so a caller must expect not to find its own.
        if (!url || !signature) return R::failure("업데이트 정보의 " + name + " 항목이 올바르지 않습니다");
        if (!url->get<std::string>().starts_with("https://"))
            return R::failure("업데이트 패키지 주소가 https가 아닙니다: " + name);
        manifest.platforms[name] = {url->get<std::string>(), signature->get<std::string>()};
    }
    return manifest;
}

} // namespace lumikin
