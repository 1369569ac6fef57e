#include "app_folders.h"

#include "ground/text/path_text.h"

namespace lumikin::platform {
namespace {

std::optional<std::filesystem::path> roaming_app_folder(const Environment& env) {
    const auto appdata = env("APPDATA");
    if (!appdata || appdata->empty()) return std::nullopt;
    return path_from_text(*appdata) / APP_IDENTIFIER;
}

} // namespace

std::optional<std::filesystem::path> settings_folder(const Environment& env) {
    // Without APPDATA the working folder stands in rather than no settings at all.
    return roaming_app_folder(env).value_or(std::filesystem::path(APP_IDENTIFIER));
}

std::optional<std::filesystem::path> models_folder(const Environment& env) {
    auto folder = roaming_app_folder(env);
    if (!folder) return std::nullopt;
    return *folder / "models";
}

std::filesystem::path state_folder(const Environment& env) {
    const auto local = env("LOCALAPPDATA");
    // Beside the settings when the local folder is unknown.
    if (!local || local->empty()) return *settings_folder(env);
    return path_from_text(*local) / APP_IDENTIFIER;
}

} // namespace lumikin::platform
