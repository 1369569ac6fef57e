#pragma once
// The wander engine's chance: a xorshift64 generator per character, seeded from the wall
// clock and the window label so two characters started together still differ.
#include <chrono>
#include <cstdint>
#include <string_view>

namespace lumikin {

// Advances the state (never 0) and answers a float in [0, 1).
double next_random(uint64_t& state);
// The wall clock as nanoseconds since 1970 (1 before it), folded with the label's bytes; lowest bit set.
uint64_t wander_seed(std::chrono::system_clock::time_point wall_clock, std::string_view label);

} // namespace lumikin
