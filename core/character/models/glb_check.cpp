#include "glb_check.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace lumikin {
namespace {

constexpr size_t CHUNK_HEADER_SIZE = 8;
// The extensions that make a glTF a VRM: 1.0 and 0.x.
constexpr std::array<const char*, 2> VRM_EXTENSIONS = {"VRMC_vrm", "VRM"};

constexpr const char* GLB_JSON_TOO_DEEP = "VRM의 JSON 부분이 너무 깊게 중첩되어 있습니다";
const std::string JSON_TOO_LARGE =
    "VRM의 JSON 부분이 너무 큽니다 (" + std::to_string(GLB_JSON_LIMIT >> 20) + " MiB 초과)";

using Json = nlohmann::json;

// Walks the JSON without building it, keeping only whether a VRM extension holds a humanoid
// object, so that memory stays small however the chunk is made. Of two equal keys the last
// counts, as a reader that builds the document keeps it.
class HumanoidFinder : public nlohmann::json_sax<Json> {
public:
    bool found() const { return root_is_object_ && (humanoid_[0] || humanoid_[1]); }

    bool start_object(std::size_t) override {
        if (levels_.empty()) root_is_object_ = true;
        if (const int extension = extension_at(3); extension >= 0 && levels_[2].key == "humanoid")
            humanoid_[size_t(extension)] = true;
        return open(true);
    }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        Level& level = levels_.back();
        level.key = name;
        // A later value under the same name replaces what an earlier one held.
        if (levels_.size() == 1 && name == "extensions") humanoid_ = {false, false};
        for (size_t i = 0; i < VRM_EXTENSIONS.size(); ++i)
            if (levels_.size() == 2 && levels_[0].key == "extensions" && name == VRM_EXTENSIONS[i])
                humanoid_[i] = false;
        if (const int extension = extension_at(3); extension >= 0 && name == "humanoid")
            humanoid_[size_t(extension)] = false;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Level {
        bool object;
        std::string key; // the member being read, in an object
    };

    bool open(bool object) {
        levels_.push_back({object, {}});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    // Which VRM extension the open objects name when `depth` of them are open: extensions, then
    // VRMC_vrm or VRM; -1 for none.
    int extension_at(size_t depth) const {
        if (levels_.size() != depth || depth < 2 || !levels_[0].object || !levels_[1].object) return -1;
        if (!levels_.back().object || levels_[0].key != "extensions") return -1;
        for (size_t i = 0; i < VRM_EXTENSIONS.size(); ++i)
            if (levels_[1].key == VRM_EXTENSIONS[i]) return int(i);
        return -1;
    }

    std::vector<Level> levels_;
    bool root_is_object_ = false;
    std::array<bool, 2> humanoid_{};
};

Status check_json(std::span<const unsigned char> chunk) {
    const std::string_view text(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    if (auto readable = glb_json_readable(text); !readable) return readable;
    HumanoidFinder finder;
    if (!Json::sax_parse(chunk.begin(), chunk.end(), &finder) || !finder.found()) return Status::failure(NOT_A_VRM);
    return {};
}

} // namespace

Status glb_json_readable(std::string_view json) {
    if (json.size() > GLB_JSON_LIMIT) return Status::failure(JSON_TOO_LARGE);
    // Counted on the bytes, before any reader keeps a level of its own for each one.
    size_t depth = 0;
    bool in_string = false, escaped = false;
    for (const char c : json) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > GLB_JSON_DEPTH_LIMIT) return Status::failure(GLB_JSON_TOO_DEEP);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

uint32_t glb_u32(std::span<const unsigned char> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool glb_header_fits(std::span<const unsigned char> header, uint64_t file_size) {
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
        if (length > bytes.size() - at - CHUNK_HEADER_SIZE) return Status::failure(NOT_A_VRM);
        const bool first = at == GLB_FILE_HEADER_SIZE;
        if (first && std::memcmp(bytes.data() + at + 4, "JSON", 4) != 0) return Status::failure(NOT_A_VRM);
        if (first) json_chunk = bytes.subspan(at + CHUNK_HEADER_SIZE, length);
        at += CHUNK_HEADER_SIZE + length;
    }
    return check_json(json_chunk);
}

} // namespace lumikin
