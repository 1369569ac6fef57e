/*
 * Turns minisign key and signature files into fixed-size structures by splitting the text into
 * lines, checking the comment prefixes, decoding the base64 and copying fields by offset. It only
 * checks the form; whether a signature holds is left to verify_signature.
 */
#include "minisign.h"

#include "base64.h"

#include <algorithm>
#include <vector>

namespace lumikin {
namespace {

constexpr std::string_view UNTRUSTED_PREFIX = "untrusted comment:";
constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";

// The views point into text, which must outlive them. A final newline adds no empty line, and
// "a\r\nb" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The exact size is what makes the fixed offsets used by the callers stay within the bytes.
Result<std::vector<unsigned char>> decode_exact(std::string_view line, size_t size, const char* what) {
    auto bytes = decode_base64(line);
    if (!bytes || bytes.value().size() != size)
        return Result<std::vector<unsigned char>>::failure(std::string(what) + "이(가) 올바르지 않습니다");
    return bytes;
}

} // namespace

Result<MinisignKey> parse_public_key(std::string_view key_file) {
    std::vector<std::string_view> lines = lines_of(key_file);
    std::erase_if(lines, [](std::string_view l) { return l.empty() || l.starts_with(UNTRUSTED_PREFIX); });
    // Exactly one line may remain, so a file with two keys is refused rather than read by its
    // first.
    if (lines.size() != 1) return Result<MinisignKey>::failure("공개 키가 올바르지 않습니다");
    auto bytes = decode_exact(lines[0], 42, "공개 키");
    if (!bytes) return Result<MinisignKey>::failure(bytes.error());
    const auto& b = bytes.value();
    if (b[0] != 'E' || b[1] != 'd') return Result<MinisignKey>::failure("지원하지 않는 공개 키입니다");
    MinisignKey key;
    // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key.
    std::copy_n(b.begin() + 2, 8, key.key_id.begin());
    std::copy_n(b.begin() + 10, 32, key.ed25519.begin());
    return key;
}

Result<MinisignKey> parse_encoded_public_key(std::string_view base64) {
    auto file = decode_base64(base64);
    if (!file) return Result<MinisignKey>::failure("공개 키가 올바르지 않습니다");
    // The view borrows the decoded bytes, which live until the call returns; the key is copied out
    // of them.
    return parse_public_key(std::string_view(reinterpret_cast<const char*>(file.value().data()), file.value().size()));
}

Result<MinisignSignature> parse_signature(std::string_view signature_file) {
    using R = Result<MinisignSignature>;
    const std::vector<std::string_view> lines = lines_of(signature_file);
    // The count is tested first because the indexes up to 3 rely on it.
    if (lines.size() < 4 || !lines[0].starts_with(UNTRUSTED_PREFIX) || !lines[2].starts_with(TRUSTED_PREFIX))
        return R::failure("서명 파일이 올바르지 않습니다");
    // These 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
    auto sig = decode_exact(lines[1], 74, "서명");
    if (!sig) return R::failure(sig.error());
    auto global = decode_exact(lines[3], 64, "서명");
    if (!global) return R::failure(global.error());
    const auto& s = sig.value();
    MinisignSignature out;
    if (s[0] != 'E' || (s[1] != 'd' && s[1] != 'D')) return R::failure("지원하지 않는 서명 방식입니다");
    out.prehashed = s[1] == 'D';
    std::copy_n(s.begin() + 2, 8, out.key_id.begin());
    std::copy_n(s.begin() + 10, 64, out.signature.begin());
    // Kept without trimming, since verify_signature feeds these bytes into the second check and a
    // changed space would make it fail.
    out.trusted_comment = std::string(lines[2].substr(TRUSTED_PREFIX.size()));
    std::copy_n(global.value().begin(), 64, out.global_signature.begin());
    return out;
}

} // namespace lumikin
