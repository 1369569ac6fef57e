#pragma once
// How many threads the software renderer (llvmpipe) draws with, chosen for the number of
// characters the program opens, before the first drawing context exists.
#include <cstddef>
#include <optional>
#include <string>

namespace lumikin {

// The value for LP_NUM_THREADS, or none where the renderer's own choice measured best. A value
// the user set is kept: the caller asks only when LP_NUM_THREADS is unset.
std::optional<std::string> renderer_threads_for(std::size_t characters);

} // namespace lumikin
