#pragma once
// What a signed package says it is: the signature's trusted comment "lumikin VERSION PLATFORM
// FILE", as the release script writes it. The global signature makes the comment as trustworthy
// as the package, so a genuine package cannot be passed off as another version or platform.
#include "ground/result.h"

#include <string_view>

namespace lumikin {

// Ok only for a comment of exactly that form naming `offered` (the manifest's version),
// `platform` and, as FILE, the last segment of the path of `package_url` (the manifest's, percent-
// decoded, without query or fragment), where that version is newer than `running`; otherwise why not.
Status check_release_claim(std::string_view trusted_comment, std::string_view offered, std::string_view platform,
                           std::string_view running, std::string_view package_url);

} // namespace lumikin
