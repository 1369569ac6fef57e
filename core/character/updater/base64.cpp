/*
 * Decodes base64 four characters at a time, packing their 6-bit values into 24 bits and cutting
 * those into one to three bytes.
 */
#include "base64.h"

namespace lumikin {
namespace {

int value_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

Result<std::vector<unsigned char>> decode_base64(std::string_view text) {
    using R = Result<std::vector<unsigned char>>;
    if (text.size() % 4 != 0) return R::failure("base64 길이가 맞지 않습니다");
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is recognised only in the last group, so an '=' elsewhere reaches value_of and
        // fails. "QQ==" gives pad 2 and the single byte 0x41.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding places count as zero bits to keep the shifts aligned.
            const int v = k >= 4 - pad ? 0 : value_of(text[i + k]);
            if (v < 0) return R::failure("base64가 아닌 글자가 있습니다");
            group = group << 6 | uint32_t(v);
        }
        out.push_back(group >> 16 & 0xff);
        if (pad < 2) out.push_back(group >> 8 & 0xff);
        if (pad < 1) out.push_back(group & 0xff);
    }
    return out;
}

} // namespace lumikin
