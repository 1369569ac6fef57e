/*
 * Tests single scalars against a fixed set, and builds a filtered copy of a text by walking it
 * with that test.
 */
#include "bidi_controls.h"

#include "utf8.h"

namespace lumikin {

// Marks, embeddings, overrides and isolates.
bool is_bidi_control(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string without_bidi_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_scalar(text, [&](char32_t c, std::string_view bytes) {
        // The bytes go over as they were handed in, with no re-encoding.
        if (!is_bidi_control(c)) out += bytes;
        return true;
    });
    return out;
}

} // namespace lumikin
