#pragma once
// The host's way onto the network. The program's implementation speaks HTTPS; tests fake it.
#include "ground/result.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

using Bytes = std::vector<unsigned char>;

inline std::string_view as_chars(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What every fetch that ran into its byte limit answers.
inline constexpr const char* TOO_LARGE_TEXT = "파일이 너무 큽니다";

class Network {
public:
    virtual ~Network() = default;
    // A GET of an https URL: the whole body, or a failure text a user can read. `timeout`
    // bounds the whole request; a body announced or received beyond `limit` bytes fails with
    // TOO_LARGE_TEXT; a status of 400 or more fails with the status in the text.
    virtual Result<Bytes> fetch_limited(const std::string& url, std::chrono::milliseconds timeout, uint64_t limit) = 0;
};

} // namespace lumikin
