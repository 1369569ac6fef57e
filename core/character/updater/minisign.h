#pragma once
// minisign public keys and signature files, and checking a signature against a key.
#include "ground/result.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lumikin {

using KeyId = std::array<unsigned char, 8>;

struct MinisignKey {
    KeyId key_id{};
    std::array<unsigned char, 32> ed25519{};
};

struct MinisignSignature {
    bool prehashed = false; // "ED": the signature covers the BLAKE2b-512 hash of the file
    KeyId key_id{};
    std::array<unsigned char, 64> signature{};
    std::string trusted_comment;
    std::array<unsigned char, 64> global_signature{}; // over the signature and the trusted comment
};

// The text of a key file ("untrusted comment: …" and the key line), or the key line alone.
Result<MinisignKey> parse_public_key(std::string_view key_file);
// The base64 of a whole key file, as the build settings carry it.
Result<MinisignKey> parse_encoded_public_key(std::string_view base64);
// The four lines that `minisign -S` writes.
Result<MinisignSignature> parse_signature(std::string_view signature_file);

// Ok only when the key ids match and both the file's and the trusted comment's signatures hold.
Status verify_signature(const MinisignKey& key, const MinisignSignature& signature,
                        std::span<const unsigned char> file);

} // namespace lumikin
