#pragma once
// Ground layer: stands on nothing else of the core.
// Walking UTF-8 text by Unicode scalar values. The text is taken as valid (the JSON reader
// has checked it); a sequence cut short at the end still counts as one value.
#include <cstddef>
#include <string_view>

namespace lumikin {

// The byte length of the sequence that starts with `lead`.
inline size_t utf8_sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Calls `visit(scalar, bytes)` for each value, in order, until it answers false.
template <class F>
void for_each_scalar(std::string_view text, F&& visit) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = utf8_sequence_length(lead);
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!visit(c, text.substr(i, length))) return;
        i += length;
    }
}

} // namespace lumikin
