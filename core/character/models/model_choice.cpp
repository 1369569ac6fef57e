/*
 * Hands a character a new model in four steps, allowing the path to be read and recording it
 * before the page is told to load it.
 */
#include "model_choice.h"

#include "ground/host/settings_access.h"
#include "ground/state/allow_list.h"
#include "ground/state/fenn_runtime.h"

namespace lumikin {

void apply_model(CharacterHost& host, const std::string& label, const std::string& path) {
    allow_reading(host.state, {path});
    update_config(host, label, [&](FennConfig& c) { c.model_path = path; });
    set_model_path(host.state, label, path);
    host.windows.emit_event(label, "load-model", path);
}

} // namespace lumikin
