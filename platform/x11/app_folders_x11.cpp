#include "app_folders.h"

#include "xdg_folders.h"

namespace lumikin::platform {

std::filesystem::path settings_folder(const Environment& env) {
    return xdg_folder(env, "XDG_CONFIG_HOME", ".config") / APP_IDENTIFIER;
}

std::optional<std::filesystem::path> models_folder(const Environment& env) {
    return xdg_folder(env, "XDG_DATA_HOME", ".local/share") / APP_IDENTIFIER / "models";
}

std::filesystem::path state_folder(const Environment& env) {
    return xdg_folder(env, "XDG_STATE_HOME", ".local/state") / APP_IDENTIFIER;
}

} // namespace lumikin::platform
