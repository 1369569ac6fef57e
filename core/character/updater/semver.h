#pragma once
// Semantic version numbers: MAJOR.MINOR.PATCH with an optional pre-release and build part.
#include "ground/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

struct Version {
    uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre_release; // "rc.1" → {"rc", "1"}; build metadata is dropped
};

Result<Version> parse_version(std::string_view text);

// Precedence: below zero when a is older than b, zero when equal, above zero when newer.
// A pre-release is older than its release; build metadata never counts.
int compare_versions(const Version& a, const Version& b);

} // namespace lumikin
