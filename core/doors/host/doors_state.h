#pragma once
// The doors' part of the host's shared state: what each page offers its menu, and whose menu
// is open. Each member has its own lock, taken one at a time.
#include "ground/state/ground_state.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct ActionInfo {
    std::string key, label, group;
    bool operator==(const ActionInfo&) const = default;
};

struct DoorsState {
    // Per window label: a character's menu offers the actions its own page sent, its own
    // model's motions among them.
    Locked<std::map<std::string, std::vector<ActionInfo>>> registered_actions;
    Locked<std::optional<std::string>> menu_target;
    // A page may report two foot ratios at once (a resize and a view change frame it twice):
    // each report's exchange of the ratio and the move that keeps the feet are one step. Taken
    // first; the runtime and settings locks are taken inside it, one at a time.
    std::mutex foot_ratio_reports;
};

} // namespace lumikin
