// The model-information reader on any file a user could pick or a server could send: never a
// crash, and a file it accepts always tells the user something.
#include "character/models/vrm_meta.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = lumikin::read_vrm_meta(std::span<const unsigned char>(data, size));
    if (!lines && lines.error().empty()) std::abort();
    return 0;
}
