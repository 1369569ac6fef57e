#pragma once
// Ground layer: stands on nothing else of the core.
// The ground's part of the host's shared state: the settings, the runtime records and the read
// allow list. Each changing member has its own lock; code takes them one at a time, never two
// at once. Each higher layer's part lies beside its host.
#include "fenn_runtime.h"
#include "wander_places.h"
#include "ground/settings/settings.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace lumikin {

inline constexpr const char* BUILTIN_MODEL = "bundled://nimbi.vrm";

template <class T>
struct Locked {
    std::mutex lock;
    T value{};
};

struct GroundState {
    // `places_file`: where the wanderers' places are kept; none keeps them nowhere.
    explicit GroundState(std::filesystem::path path, Settings loaded, std::filesystem::path places_file = {})
        : settings_path(std::move(path)), wander_places(std::move(places_file)) {
        settings.value = std::move(loaded);
        read_allow_list.value.insert(BUILTIN_MODEL);
    }

    const std::filesystem::path settings_path;
    Locked<Settings> settings;
    // Why the settings file found at the start was discarded, until it is kept aside before the
    // first save. Under the settings lock.
    std::optional<std::string> discarded_settings;
    Locked<std::map<std::string, FennRuntime>> runtime;
    Locked<std::set<std::string>> read_allow_list;
    WanderPlaces wander_places;
};

} // namespace lumikin
