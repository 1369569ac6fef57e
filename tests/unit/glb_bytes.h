#pragma once
// Small GLB files for tests: a JSON chunk and, to reach a given size, a binary chunk.
#include <cstdint>
#include <optional>
#include <string>

namespace lumikin::testing {

inline constexpr const char* VRM1_JSON =
    R"({"asset":{"version":"2.0"},"extensions":{"VRMC_vrm":{"specVersion":"1.0","humanoid":{"humanBones":{}}}}})";

inline void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A GLB of `json` (padded with spaces to four bytes) and, when `total` asks for more, a BIN
// chunk of zeros that brings the file to exactly `total` bytes; `json_length` overrides the JSON
// chunk's length field.
inline std::string glb(std::string json = VRM1_JSON, size_t total = 0,
                       std::optional<uint32_t> json_length = std::nullopt) {
    while (json.size() % 4) json += ' ';
    const size_t head = 12 + 8 + json.size();
    const size_t size = total > head + 8 ? total : head;
    std::string out = "glTF";
    put_u32(out, 2);
    put_u32(out, uint32_t(size));
    put_u32(out, json_length.value_or(uint32_t(json.size())));
    out += "JSON" + json;
    if (size > head) {
        put_u32(out, uint32_t(size - head - 8));
        out += std::string("BIN\0", 4) + std::string(size - head - 8, '\0');
    }
    return out;
}

} // namespace lumikin::testing
