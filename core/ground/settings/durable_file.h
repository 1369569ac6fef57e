#pragma once
// Replacing a file so that a crash, a power loss or a full disk never leaves it half written.
#include "ground/result.h"

#include <filesystem>
#include <string_view>

namespace lumikin {

// Why a pipe, a device or a folder where a file should be is neither read nor written.
inline constexpr const char* NOT_A_REGULAR_FILE_TEXT = "일반 파일이 아닙니다";

// Writes `contents` to a temporary file beside `path`, flushes it to the disk and renames it
// over `path`. When `path` is a symbolic link, the file it links to is replaced instead, in that
// file's folder, and the link stays. Only an ordinary file is replaced, or created where none is:
// anything else is a failure. The file keeps its permission bits. On failure the file is
// untouched, the temporary file is gone and the failure text is the system's error text.
Status replace_file_durably(const std::filesystem::path& path, std::string_view contents);
// The same through the named temporary file, which must lie in the folder of `path`; `path`
// itself is replaced, link or not.
Status replace_file_durably(const std::filesystem::path& path, std::string_view contents,
                            const std::filesystem::path& temporary);

} // namespace lumikin
