#pragma once
// Text from data (names in a catalogue, file names, a model's own meta) shown to the user: the
// invisible controls that reorder the text around them are dropped, so "\u202Egnp.exe" cannot
// show as "exe.png". Joiners (U+200C, U+200D) stay: names in many scripts and emoji need them.
#include <string>
#include <string_view>

namespace lumikin {

bool is_bidi_control(char32_t c);
std::string without_bidi_controls(std::string_view text);

} // namespace lumikin
