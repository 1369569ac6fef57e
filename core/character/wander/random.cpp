/*
 * Produces repeatable pseudo-random numbers from a state the caller keeps, and the seed to start
 * that state from.
 */
#include "random.h"

namespace lumikin {

double next_random(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 53 bits fill a double's precision exactly; the largest result is (2^53 - 1) / 2^53,
    // just below 1.
    return double(state >> 11) * 0x1p-53;
}

uint64_t wander_seed(std::chrono::system_clock::time_point wall_clock, std::string_view label) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(wall_clock.time_since_epoch()).count();
    uint64_t seed = nanos < 0 ? 1 : uint64_t(nanos);
    for (unsigned char byte : label) seed = seed * 31 + byte;
    // Xorshift maps zero to zero forever, so the lowest bit is forced on.
    return seed | 1;
}

} // namespace lumikin
