// The update manifest on any body a server could send: never a crash, a failure always says
// why, and every package it accepts is fetched over https.
#include "character/updater/manifest.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = lumikin::parse_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        if (parsed.error().empty()) std::abort();
        return 0;
    }
    for (const auto& [name, package] : parsed.value().platforms)
        if (!package.url.starts_with("https://")) std::abort();
    return 0;
}
