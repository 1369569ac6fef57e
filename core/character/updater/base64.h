#pragma once
// Standard base64 (RFC 4648, with padding), as minisign and the update manifest use it.
#include "ground/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

// Strict: only the standard alphabet, a length that is a multiple of four, padding at the end.
Result<std::vector<unsigned char>> decode_base64(std::string_view text);

} // namespace lumikin
