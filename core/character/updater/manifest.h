#pragma once
// latest.json: the newest version, its notes and one signed package per platform.
#include "ground/result.h"

#include <map>
#include <string>
#include <string_view>

namespace lumikin {

struct PlatformPackage {
    std::string url;       // https only
    std::string signature; // the whole .minisig file, base64-encoded
};

struct Manifest {
    std::string version;
    std::string notes; // empty when the manifest has none
    std::string pub_date;
    std::map<std::string, PlatformPackage> platforms; // "linux-x86_64", "windows-x86_64"
};

Result<Manifest> parse_manifest(std::string_view json);

} // namespace lumikin
