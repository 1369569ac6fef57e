#pragma once
// Ground layer: stands on nothing else of the core.
// The one shared object of the host. Each changing member has its own lock; code takes
// them one at a time, never two at once.
#include "ground/geometry.h"
#include "ground/settings/settings.h"
#include "fenn_runtime.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumikin {

inline constexpr const char* BUILTIN_MODEL = "bundled://nimbi.vrm";

struct ActionInfo {
    std::string key, label, group;
    bool operator==(const ActionInfo&) const = default;
};

struct GalleryModel {
    std::string id, name;
    uint64_t size = 0;
};

template <class T>
struct Locked {
    std::mutex lock;
    T value{};
};

struct HostState {
    explicit HostState(std::filesystem::path path, Settings loaded) : settings_path(std::move(path)) {
        settings.value = std::move(loaded);
        read_allow_list.value.insert(BUILTIN_MODEL);
    }

    const std::filesystem::path settings_path;
    Locked<Settings> settings;
    Locked<std::map<std::string, FennRuntime>> runtime;
    Locked<std::set<std::string>> read_allow_list;
    // Per window label: a character's menu offers the actions its own page sent, its own
    // model's motions among them.
    Locked<std::map<std::string, std::vector<ActionInfo>>> registered_actions;
    Locked<std::optional<std::string>> menu_target;
    Locked<std::vector<GalleryModel>> catalogue;
    Locked<std::optional<std::chrono::steady_clock::time_point>> catalogue_fetched_at;
    Locked<std::set<std::string>> downloading;
    // A page may report two foot ratios at once (a resize and a view change frame it twice):
    // each report's exchange of the ratio and the move that keeps the feet are one step. Taken
    // first; the runtime and settings locks are taken inside it, one at a time.
    std::mutex foot_ratio_reports;
};

} // namespace lumikin
