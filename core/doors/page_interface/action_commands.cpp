/*
 * Takes the list of actions a page reports for its window, keeps the entries that fit, and answers
 * with the view settings and idle switch stored for that window. The list is built and checked
 * before the lock is taken, then replaces the label's earlier list in one step.
 */
#include "command_handlers.h"

#include "ground/host/settings_access.h"
#include "ground/settings/view_payload.h"

#include <cmath>

namespace lumikin {
namespace {

constexpr size_t ACTION_TEXT_MAX_BYTES = 80;
constexpr size_t ACTIONS_KEPT_MAX = 500;

std::optional<ActionInfo> action_from(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    ActionInfo action;
    for (auto [name, text] : {std::pair{"key", &action.key}, {"label", &action.label}, {"group", &action.group}}) {
        const auto member = record.find(name);
        if (member == record.end() || !member->is_string()) return std::nullopt;
        *text = member->get<std::string>();
    }
    return action;
}

// The limit counts UTF-8 bytes, not characters: 26 Hangul syllables of three bytes make 78 and
// fit, 27 make 81 and do not.
bool fits(const std::string& text) { return !text.empty() && text.size() <= ACTION_TEXT_MAX_BYTES; }

} // namespace

CommandAnswer register_actions_command(DoorsHost& host, const std::string& label, const nlohmann::json& args) {
    // One malformed record refuses the whole list, so the menu keeps the last good one.
    std::vector<ActionInfo> kept;
    for (const auto& record : args.at("list")) {
        auto action = action_from(record);
        if (!action) return malformed_argument("list");
        // A well-formed record that does not fit is skipped without refusing the list. The loop
        // runs on past 500 kept entries, since a later malformed record must still refuse
        // everything.
        if (kept.size() < ACTIONS_KEPT_MAX && fits(action->key) && fits(action->label) && fits(action->group))
            kept.push_back(std::move(*action));
    }
    {
        std::lock_guard guard(host.doors_state.registered_actions.lock);
        host.doors_state.registered_actions.value[label] = std::move(kept);
    }
    const FennConfig cfg = config_for(host.state, label);
    nlohmann::json answer = view_payload(cfg);
    answer["idleActions"] = cfg.idle_actions;
    return CommandAnswer::value(answer);
}

} // namespace lumikin
