/*
 * Checks a parsed minisign signature with libsodium in two steps: first over the file or its hash,
 * then over the signature joined with the trusted comment. The comment is proven only by the
 * second step, so use it only after Ok.
 */
#include "minisign.h"

#include <sodium.h>

#include <vector>

namespace lumikin {

Status verify_signature(const MinisignKey& key, const MinisignSignature& signature,
                        std::span<const unsigned char> file) {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) return Status::failure("서명 검사를 준비할 수 없습니다");
    if (key.key_id != signature.key_id) return Status::failure("다른 키로 만든 서명입니다");

    // Declared outside the branch because signed_bytes may point to it until the check below.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    std::span<const unsigned char> signed_bytes = file;
    if (signature.prehashed) {
        crypto_generichash(hash.data(), hash.size(), file.data(), file.size(), nullptr, 0);
        signed_bytes = hash;
    }
    if (crypto_sign_verify_detached(signature.signature.data(), signed_bytes.data(), signed_bytes.size(),
                                    key.ed25519.data()) != 0)
        return Status::failure("서명이 파일과 맞지 않습니다");

    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                    key.ed25519.data()) != 0)
        return Status::failure("서명의 설명이 바뀌었습니다");
    return {};
}

} // namespace lumikin
