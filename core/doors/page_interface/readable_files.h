#pragma once
// Which files on disk may be handed to a page: models and the motions beside them. A name is
// not enough, since a link named wave.vrma may point anywhere; what counts is the file it
// resolves to.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumikin {

// The largest file a page may read.
inline constexpr uintmax_t READ_LIMIT_BYTES = uintmax_t(512) << 20;

// None when the path has no UTF-8 spelling (such a name could not be handed out and read back).
std::optional<std::string> utf8_text_of(const std::filesystem::path& path);

// The text after the last dot equals `extension`, ignoring ASCII letter case.
bool has_extension(std::string_view name, std::string_view extension);

// The path resolves, through any links, to a regular file whose own name has the extension.
bool resolves_to_file_with_extension(const std::filesystem::path& path, std::string_view extension);
bool is_model_file(const std::string& path_text);  // .vrm
bool is_motion_file(const std::string& path_text); // .vrma

} // namespace lumikin
