/*
 * Reads and changes the per-label runtime records in the shared state, holding the runtime lock
 * for the whole of each call. Lookups go through read_record and never create a record, while
 * setters go through change_record, which does. Results are returned by value, so nothing points
 * into the map once the lock is released.
 */
#include "fenn_runtime.h"

#include "ground_state.h"

#include <utility>

namespace lumikin {
namespace {

// Calls `read` on the record when there is one, else answers `fallback`.
template <class T, class Read>
T read_record(GroundState& state, const std::string& label, T fallback, Read read) {
    std::lock_guard guard(state.runtime.lock);
    auto it = state.runtime.value.find(label);
    return it == state.runtime.value.end() ? fallback : read(it->second);
}

template <class Change>
auto change_record(GroundState& state, const std::string& label, Change change) {
    std::lock_guard guard(state.runtime.lock);
    // An unknown label gets a new default record here, so a setter called after forget_runtime
    // brings the record back.
    return change(state.runtime.value[label]);
}

} // namespace

std::optional<std::string> model_path_of(GroundState& state, const std::string& label) {
    return read_record(state, label, std::optional<std::string>{}, [](const FennRuntime& rt) { return rt.model_path; });
}

void set_model_path(GroundState& state, const std::string& label, const std::string& path) {
    change_record(state, label, [&](FennRuntime& rt) { rt.model_path = path; });
}

double foot_ratio_of(GroundState& state, const std::string& label) {
    return read_record(state, label, 0.0, [](const FennRuntime& rt) { return rt.foot_ratio; });
}

double exchange_foot_ratio(GroundState& state, const std::string& label, double ratio) {
    // Stores the new ratio and returns the old one under one lock, so no other change can slip in
    // between.
    return change_record(state, label, [&](FennRuntime& rt) { return std::exchange(rt.foot_ratio, ratio); });
}

std::optional<PointF> drag_offset_of(GroundState& state, const std::string& label) {
    return read_record(state, label, std::optional<PointF>{}, [](const FennRuntime& rt) { return rt.drag_offset; });
}

void set_drag_offset(GroundState& state, const std::string& label, PointF offset) {
    change_record(state, label, [&](FennRuntime& rt) { rt.drag_offset = offset; });
}

void start_runtime(GroundState& state, const std::string& label) {
    // Replaces the whole record, so the old model path, drag offset and marks all go at once.
    change_record(state, label, [](FennRuntime& rt) { rt = FennRuntime{}; });
}

bool take_first_reveal(GroundState& state, const std::string& label) {
    // Sets the mark and answers whether it was still unset. Of two threads calling together, only
    // one can get true.
    return change_record(state, label, [](FennRuntime& rt) { return !std::exchange(rt.revealed, true); });
}

// Answers whether an offset was there and clears it. It looks the label up itself because
// change_record would create a record for an unknown one.
bool take_drag_offset(GroundState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    auto it = state.runtime.value.find(label);
    if (it == state.runtime.value.end() || !it->second.drag_offset) return false;
    it->second.drag_offset.reset();
    return true;
}

void mark_placed_anew(GroundState& state, const std::string& label) {
    change_record(state, label, [](FennRuntime& rt) { rt.placed_anew = true; });
}

bool take_placed_anew(GroundState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    auto it = state.runtime.value.find(label);
    // The end test must come first, as there is no record to touch for an unknown label. The mark
    // is cleared as it is read, so a second call gives false until it is set again.
    return it != state.runtime.value.end() && std::exchange(it->second.placed_anew, false);
}

void forget_runtime(GroundState& state, const std::string& label) {
    std::lock_guard guard(state.runtime.lock);
    state.runtime.value.erase(label);
}

} // namespace lumikin
