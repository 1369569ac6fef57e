#pragma once
// Network on libcurl: HTTPS only, verified against the system's certificate store and,
// when given, one more authority.
#include "character/host/network.h"

#include <optional>
#include <string>

namespace lumikin {

class CurlNetwork : public Network {
public:
    // `extra_ca_file` names a PEM file of one more trusted authority; empty for the system store alone.
    explicit CurlNetwork(const std::string& extra_ca_file);
    Result<Bytes> fetch_limited(const std::string& url, std::chrono::milliseconds timeout, uint64_t limit) override;

private:
    std::optional<std::string> ca_bundle_; // the system store followed by the extra authority
    std::optional<std::string> ca_failure_;
};

} // namespace lumikin
