#include "app_folders.h"

#include "xdg_folders.h"

namespace lumikin::platform {

std::optional<std::filesystem::path> settings_folder(const Environment& env) {
    auto config = xdg_folder(env, "XDG_CONFIG_HOME", ".config");
    if (!config) return std::nullopt;
    return *config / APP_IDENTIFIER;
}

std::optional<std::filesystem::path> models_folder(const Environment& env) {
    auto data = xdg_folder(env, "XDG_DATA_HOME", ".local/share");
    if (!data) return std::nullopt;
    return *data / APP_IDENTIFIER / "models";
}

// Without any home the program does not start (see settings_folder); its crash record then goes
// to the shared temporary folder rather than the root.
std::filesystem::path state_folder(const Environment& env) {
    return xdg_folder(env, "XDG_STATE_HOME", ".local/state").value_or("/tmp") / APP_IDENTIFIER;
}

} // namespace lumikin::platform
