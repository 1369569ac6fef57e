#pragma once
// Path texts (settings, page commands, menu ids) are UTF-8 on every platform.
#include <filesystem>
#include <string>

namespace lumikin {

inline std::filesystem::path path_from_text(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string text_from_path(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

} // namespace lumikin
