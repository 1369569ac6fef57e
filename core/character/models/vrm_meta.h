#pragma once
// What a VRM file says about itself: who made it and how it may be used, read from the JSON
// chunk of its GLB container only.
#include "ground/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

inline constexpr size_t GLB_HEADER_SIZE = 20; // file header and the first chunk's header

struct MetaLine {
    std::string label, value;
    bool operator==(const MetaLine&) const = default;
};

// The length of the JSON chunk, after checking the GLB header against the file's real size.
Result<uint32_t> glb_json_length(std::span<const unsigned char> header, uint64_t file_size);
// The meta of VRM 1.0 or 0.x as lines for the user: name, authors, version, licence, then the
// permissions the file declares.
Result<std::vector<MetaLine>> vrm_meta_lines(std::string_view json);

// Both steps on a whole file in memory, or on a file on disk (reading its JSON chunk only).
Result<std::vector<MetaLine>> read_vrm_meta(std::span<const unsigned char> glb);
Result<std::vector<MetaLine>> read_vrm_meta_file(const std::filesystem::path& path);

} // namespace lumikin
