#pragma once
// The gallery's part of the host's shared state: the catalogue last fetched and the models on
// their way. Each member has its own lock, taken one at a time.
#include "ground/state/ground_state.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumikin {

struct GalleryModel {
    std::string id, name;
    uint64_t size = 0;
};

struct GalleryState {
    Locked<std::vector<GalleryModel>> catalogue;
    Locked<std::optional<std::chrono::steady_clock::time_point>> catalogue_fetched_at;
    Locked<std::set<std::string>> downloading;
};

} // namespace lumikin
