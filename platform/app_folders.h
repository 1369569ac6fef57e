#pragma once
// Where the program keeps its files for the user: <roaming application data>\com.lumikin.app on
// Windows; on Linux the XDG base folders ($XDG_CONFIG_HOME, else ~/.config, for the settings;
// $XDG_DATA_HOME, else ~/.local/share, for the models; $XDG_STATE_HOME, else ~/.local/state, for
// the crash record; <local application data>\com.lumikin.app for that on Windows).
#include "environment.h"

#include <filesystem>
#include <optional>

namespace lumikin::platform {

inline constexpr const char* APP_IDENTIFIER = "com.lumikin.app";

// The folder of config.json; it is not created here.
std::filesystem::path settings_folder(const Environment& env);
// None when no per-user folder can be found.
std::optional<std::filesystem::path> models_folder(const Environment& env);
// The folder of what the program records about itself (crashes.log); it is not created here.
std::filesystem::path state_folder(const Environment& env);

} // namespace lumikin::platform
