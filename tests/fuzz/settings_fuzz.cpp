// The settings loader on any bytes: it never crashes, and what it accepts survives a save and a
// load unchanged (so one odd file cannot turn into a different one on the next start).
#include "ground/settings/settings.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const lumikin::Settings loaded = lumikin::parse_settings(text);
    if (lumikin::parse_settings(lumikin::serialize_settings(loaded)) != loaded) std::abort();
    return 0;
}
