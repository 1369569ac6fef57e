#pragma once
// A short, stable key for a folder, the same in every build on every system.
#include "ground/text/path_text.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace lumikin::platform {

// The folder as one text, however it was spelled: links resolved, no "." or "..".
inline std::string folder_text(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, ec);
    if (ec) resolved = folder.lexically_normal();
    return text_from_path(resolved.make_preferred());
}

// FNV-1a, 64 bits, as hexadecimal.
inline std::string instance_key(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

} // namespace lumikin::platform
