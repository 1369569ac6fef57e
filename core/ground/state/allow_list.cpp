/*
 * Guards the shared set of readable paths with its own lock. Network paths are refused before the
 * lookup, so adding one has no effect on is_readable.
 */
#include "allow_list.h"

namespace lumikin {

bool is_readable(GroundState& state, const std::string& path) {
    if (path.starts_with("\\\\")) return false;
    std::lock_guard guard(state.read_allow_list.lock);
    return state.read_allow_list.value.contains(path);
}

void allow_reading(GroundState& state, const std::vector<std::string>& paths) {
    std::lock_guard guard(state.read_allow_list.lock);
    state.read_allow_list.value.insert(paths.begin(), paths.end());
}

} // namespace lumikin
