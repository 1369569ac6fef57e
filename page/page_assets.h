#pragma once
// The page's files as stored in the executable (brotli-compressed) and the built-in model.
#include <cstddef>

namespace lumikin {

struct PageAsset {
    const char* path; // with a leading "/"
    const unsigned char* data;
    std::size_t size;
};

extern const PageAsset PAGE_ASSETS[];
extern const std::size_t PAGE_ASSET_COUNT;
extern const unsigned char* const BUILTIN_MODEL_DATA;
extern const std::size_t BUILTIN_MODEL_SIZE;

} // namespace lumikin
