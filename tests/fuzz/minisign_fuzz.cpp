// Signature and key files as a manifest or a build could carry them: never a crash, a failure
// always says why, and nothing but the seed's own signature verifies the seed's package.
#include "character/updater/minisign.h"

#include <cstdlib>
#include <string_view>

namespace {

// The key and package the corpus's signatures were made with (minisign -G, then -S and -S -l).
constexpr std::string_view KEY = "RWQuUOyclVFBbgb6ysG8Og7bM8X2eBt3iXFQQVECAHcRXEcOmAh21B21";
constexpr std::string_view PACKAGE = "lumikin-0.2.0-linux-x86_64.tar.gz stand-in\n";

template <typename R>
void check_failure_text(const R& result) {
    if (!result && result.error().empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_failure_text(lumikin::parse_public_key(text));
    check_failure_text(lumikin::parse_encoded_public_key(text));

    const auto signature = lumikin::parse_signature(text);
    check_failure_text(signature);
    if (!signature) return 0;
    static const lumikin::MinisignKey key = lumikin::parse_public_key(KEY).value();
    const auto bytes = reinterpret_cast<const unsigned char*>(PACKAGE.data());
    const lumikin::Status verified = lumikin::verify_signature(key, signature.value(), {bytes, PACKAGE.size()});
    check_failure_text(verified);
    // A signature that holds was made by the key's owner: its trusted comment cannot be changed.
    if (verified && signature.value().trusted_comment != "lumikin 0.2.0") std::abort();
    return 0;
}
