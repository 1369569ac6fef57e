#pragma once
// Unpacks a .tar.gz update package into a new folder, in this process: regular files, folders
// and relative links that stay inside that folder only, up to a size and a number of entries.
#include "result.h"

#include <cstdint>
#include <filesystem>

namespace lumikin {

struct UnpackLimits {
    uint64_t bytes = uint64_t(1) << 30; // all files' contents together
    uint64_t entries = 100000;
};

// `into` must exist. A package with anything else is refused whole: the caller removes what was
// unpacked before the refusal.
Status unpack_tar_gz(const std::filesystem::path& archive, const std::filesystem::path& into,
                     const UnpackLimits& limits = {});

} // namespace lumikin
