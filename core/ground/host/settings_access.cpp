#include "settings_access.h"

#include <mutex>

namespace lumikin {
namespace {

// Changes the settings and saves them under one hold of the lock, so the file always holds a
// state that was in memory. The failure is reported after the lock is released: no other
// lock is taken while it is held.
template <class Change>
void change_and_save(GroundHost& host, Change change) {
    Status saved;
    {
        std::lock_guard guard(host.state.settings.lock);
        change(host.state.settings.value);
        saved = save_settings(host.state.settings_path, host.state.settings.value);
    }
    if (!saved) host.diagnostics.diagnostic(saved.error());
}

} // namespace

FennConfig config_for(GroundState& state, const std::string& label) {
    std::lock_guard guard(state.settings.lock);
    const auto& fenns = state.settings.value.fenns;
    auto it = fenns.find(label);
    return it == fenns.end() ? FennConfig{} : it->second;
}

void update_config(GroundHost& host, const std::string& label, const std::function<void(FennConfig&)>& change) {
    change_and_save(host, [&](Settings& settings) {
        // Default-constructed when missing: the record is added by its first change.
        change(settings.fenns[label]);
    });
}

void remove_config(GroundHost& host, const std::string& label) {
    change_and_save(host, [&](Settings& settings) { settings.fenns.erase(label); });
}

double brightness_for(GroundState& state, const std::optional<std::string>& model_path) {
    if (!model_path) return 1;
    std::lock_guard guard(state.settings.lock);
    return brightness_in(state.settings.value, *model_path);
}

void set_brightness(GroundHost& host, const std::string& model_path, double factor) {
    change_and_save(host, [&](Settings& settings) { settings.brightness[model_path] = factor; });
}

} // namespace lumikin
