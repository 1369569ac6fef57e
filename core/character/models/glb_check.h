#pragma once
// Whether bytes are a whole VRM model before anything stores or shows them: a GLB container
// whose lengths agree with its size, and a JSON part that says it is a VRM avatar with a humanoid.
#include "ground/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumikin {

inline constexpr const char* NOT_A_VRM = "VRM 파일이 아닙니다";
inline constexpr size_t GLB_FILE_HEADER_SIZE = 12;
// The most JSON a model's container may hold: a VRM's is a few MiB at most, and a parse of more
// would only serve to take the program's memory.
inline constexpr uint32_t GLB_JSON_LIMIT = 16u << 20;
// How deep its arrays and objects may nest; a glTF document needs fewer than ten levels.
inline constexpr size_t GLB_JSON_DEPTH_LIMIT = 128;

uint32_t glb_u32(std::span<const unsigned char> bytes, size_t at); // little-endian, as GLB stores it

// The 12-byte file header: "glTF", version 2, and a total length equal to the file's size.
bool glb_header_fits(std::span<const unsigned char> header, uint64_t file_size);
// Whether a container's JSON may be parsed at all: within GLB_JSON_LIMIT and GLB_JSON_DEPTH_LIMIT.
Status glb_json_readable(std::string_view json);
// Ok for a whole VRM 0.x or 1.0 model, otherwise NOT_A_VRM, or why its JSON was not read (larger
// than GLB_JSON_LIMIT, nested deeper than GLB_JSON_DEPTH_LIMIT).
Status check_vrm_glb(std::span<const unsigned char> bytes);

} // namespace lumikin
