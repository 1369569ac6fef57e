#include "main/renderer_threads.h"

namespace lumikin {
namespace {

struct ThreadChoice {
    std::size_t up_to_characters;
    const char* threads;
};

// Measured side by side at rest: with a few characters, drawing on the calling thread costs less
// per picture than handing each picture to worker threads; with ten, one thread falls behind
// and shows fewer pictures, and the renderer's own choice keeps up.
constexpr ThreadChoice CHOICES[] = {
    {3, "0"},
};

} // namespace

std::optional<std::string> renderer_threads_for(std::size_t characters) {
    for (const ThreadChoice& choice : CHOICES)
        if (characters <= choice.up_to_characters) return std::string(choice.threads);
    return std::nullopt;
}

} // namespace lumikin
