/*
 * Judges a model in two steps over the same bytes: first the container's lengths, then the JSON of
 * its first chunk, which must hold a humanoid. Parsing waits until every chunk has proved to lie
 * inside the file.
 */
#include "glb_check.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace lumikin {
namespace {

constexpr size_t CHUNK_HEADER_SIZE = 8;

bool has_humanoid(const nlohmann::json& document) {
    const auto extensions = document.find("extensions");
    if (extensions == document.end() || !extensions->is_object()) return false;
    // Either extension is enough, and one without a humanoid object does not rule out the other.
    for (const char* name : {"VRMC_vrm", "VRM"}) {
        const auto vrm = extensions->find(name);
        if (vrm == extensions->end() || !vrm->is_object()) continue;
        const auto humanoid = vrm->find("humanoid");
        if (humanoid != vrm->end() && humanoid->is_object()) return true;
    }
    return false;
}

} // namespace

// Reads four bytes without a check of its own, so the caller makes sure that at + 4 does not pass
// the end.
uint32_t glb_u32(std::span<const unsigned char> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool glb_header_fits(std::span<const unsigned char> header, uint64_t file_size) {
    // The size test comes first because the reads after it need it.
    return header.size() >= GLB_FILE_HEADER_SIZE && std::memcmp(header.data(), "glTF", 4) == 0 &&
           glb_u32(header, 4) == 2 && glb_u32(header, 8) == file_size;
}

Status check_vrm_glb(std::span<const unsigned char> bytes) {
    if (!glb_header_fits(bytes, bytes.size())) return Status::failure(NOT_A_VRM);
    // Every chunk, its header and its data, lies inside the file, and they fill it exactly.
    std::span<const unsigned char> json_chunk;
    for (size_t at = GLB_FILE_HEADER_SIZE; at < bytes.size();) {
        if (bytes.size() - at < CHUNK_HEADER_SIZE) return Status::failure(NOT_A_VRM);
        const uint32_t length = glb_u32(bytes, at);
        // Compared with what is left, not added to `at`, so no sum can overflow: with 20 bytes
        // left, 12 fits and 13 is refused.
        if (length > bytes.size() - at - CHUNK_HEADER_SIZE) return Status::failure(NOT_A_VRM);
        const bool first = at == GLB_FILE_HEADER_SIZE;
        if (first && std::memcmp(bytes.data() + at + 4, "JSON", 4) != 0) return Status::failure(NOT_A_VRM);
        if (first) json_chunk = bytes.subspan(at + CHUNK_HEADER_SIZE, length);
        at += CHUNK_HEADER_SIZE + length;
    }
    // With exceptions off, bad JSON comes back as discarded. So does the empty span that a file
    // with no chunks leaves.
    const auto document = nlohmann::json::parse(json_chunk.begin(), json_chunk.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !has_humanoid(document)) return Status::failure(NOT_A_VRM);
    return {};
}

} // namespace lumikin
