/*
 * Decides what a path really is by following it to the file it ends at. The text becomes a path,
 * links are resolved, and the last name of the resulting file is compared with the wanted
 * extension. A path that cannot be resolved, or a name that cannot be converted, gives false or
 * none.
 */
#include "readable_files.h"

#include "ground/text/path_text.h"

#include <algorithm>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// Both are written without the dot and in lower case, because has_extension lowers only the name's
// side of the comparison.
constexpr std::string_view MODEL_EXTENSION = "vrm";
constexpr std::string_view MOTION_EXTENSION = "vrma";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool is_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        size_t length;
        uint32_t min, code;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could start only overlong forms,
        // so leads begin at 0xc2.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            min = 0x80;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            min = 0x800;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            min = 0x10000;
            code = lead & 0x07;
        } else return false;
        // A sequence cut short by the end of the text fails here, before the loop could read past
        // it.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80) return false;
            code = (code << 6) | (byte(i + k) & 0x3f);
        }
        // The bytes e0 80 80 give 0, below the minimum 0x800, and ed a0 80 give the surrogate
        // 0xd800; both are refused.
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

// The name's bytes as the system's UTF-8 conversion gives them; none when there is no conversion
// (Windows names with unpaired surrogates).
std::optional<std::string> bytes_of(const fs::path& path) {
    try {
        const std::u8string u8 = path.u8string();
        return std::string(u8.begin(), u8.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> utf8_text_of(const fs::path& path) {
    std::optional<std::string> text = bytes_of(path);
    if (!text || !is_utf8(*text)) return std::nullopt; // POSIX names are bytes and need not be UTF-8
    return text;
}

bool has_extension(std::string_view name, std::string_view extension) {
    // Only the last dot counts: "a.vrm.png" has the extension "png", and ".vrm" has "vrm".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view ext = name.substr(dot + 1);
    return ext.size() == extension.size() &&
           std::equal(ext.begin(), ext.end(), extension.begin(), [](char a, char b) { return ascii_lower(a) == b; });
}

bool resolves_to_file_with_extension(const fs::path& path, std::string_view extension) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    // Resolving needs an existing target, and a folder named like a model is refused too.
    if (ec || !fs::is_regular_file(target, ec)) return false;
    const std::optional<std::string> name = bytes_of(target.filename());
    return name && has_extension(*name, extension);
}

bool is_model_file(const std::string& path_text) {
    return resolves_to_file_with_extension(path_from_text(path_text), MODEL_EXTENSION);
}

bool is_motion_file(const std::string& path_text) {
    return resolves_to_file_with_extension(path_from_text(path_text), MOTION_EXTENSION);
}

} // namespace lumikin
