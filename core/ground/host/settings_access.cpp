#include "settings_access.h"

#include "ground/settings/settings_read.h"

#include <mutex>

namespace lumikin {
namespace {

// A file the start discarded is moved aside before the first save replaces it; until that
// works nothing is saved over it. Called under the settings lock.
Status keep_discarded_file(GroundState& state, std::optional<std::string>& line) {
    if (!state.discarded_settings) return {};
    const auto kept = keep_discarded_settings(state.settings_path);
    if (!kept) return Status::failure("읽지 못한 설정 파일을 보관할 수 없어 저장하지 않았습니다: " + kept.error());
    if (kept.value()) line = kept_settings_line(*state.discarded_settings, *kept.value());
    state.discarded_settings.reset();
    return {};
}

// Changes the settings and saves them under one hold of the lock, so the file always holds a
// state that was in memory. The failure is reported after the lock is released: no other
// lock is taken while it is held. A change that reports it changed nothing is not saved.
template <class Change>
void change_and_save(GroundHost& host, Change change) {
    Status saved;
    std::optional<std::string> kept_line;
    {
        std::lock_guard guard(host.state.settings.lock);
        if (!change(host.state.settings.value)) return;
        saved = keep_discarded_file(host.state, kept_line);
        if (saved) saved = save_settings(host.state.settings_path, host.state.settings.value);
    }
    if (kept_line) host.diagnostics.diagnostic(*kept_line);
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
        return true;
    });
}

void add_config(GroundHost& host, const std::string& label, const FennConfig& record) {
    change_and_save(host, [&](Settings& settings) { return settings.fenns.emplace(label, record).second; });
}

void remove_config(GroundHost& host, const std::string& label) {
    change_and_save(host, [&](Settings& settings) {
        settings.fenns.erase(label);
        return true;
    });
}

double brightness_for(GroundState& state, const std::optional<std::string>& model_path) {
    if (!model_path) return 1;
    std::lock_guard guard(state.settings.lock);
    return brightness_in(state.settings.value, *model_path);
}

void set_brightness(GroundHost& host, const std::string& model_path, double factor) {
    change_and_save(host, [&](Settings& settings) {
        settings.brightness[model_path] = factor;
        return true;
    });
}

} // namespace lumikin
