#pragma once
// Whether bytes are a whole VRM model before anything stores or shows them: a GLB container
// whose lengths agree with its size, and a JSON part that says it is a VRM avatar with a humanoid.
#include "../result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumikin {

inline constexpr const char* NOT_A_VRM = "VRM 파일이 아닙니다";
inline constexpr size_t GLB_FILE_HEADER_SIZE = 12;

uint32_t glb_u32(std::span<const unsigned char> bytes, size_t at); // little-endian, as GLB stores it

// The 12-byte file header: "glTF", version 2, and a total length equal to the file's size.
bool glb_header_fits(std::span<const unsigned char> header, uint64_t file_size);
// Ok for a whole VRM 0.x or 1.0 model, otherwise NOT_A_VRM.
Status check_vrm_glb(std::span<const unsigned char> bytes);

} // namespace lumikin
