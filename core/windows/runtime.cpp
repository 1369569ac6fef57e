/*
 * Looks up runtime state by label; operator[] adds a default entry for an unknown one, so even
 * reading a ratio may change the map and needs the lock.
 */
#include "windows.h"

namespace lumikin {

FennRuntime& runtime_for(std::map<std::string, FennRuntime>& runtime, const std::string& label) {
    return runtime[label];
}

double foot_ratio_of(HostState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    return runtime_for(state.runtime.value, label).foot_ratio;
}

} // namespace lumikin
