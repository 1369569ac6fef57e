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
// Why the folders cannot be named: neither the environment nor the user database gives a home.
inline constexpr const char* NO_USER_FOLDER = "사용자 폴더를 찾을 수 없습니다";

// The folder of config.json, or none when no per-user folder can be found; it is not created here.
std::optional<std::filesystem::path> settings_folder(const Environment& env);
// None when no per-user folder can be found.
std::optional<std::filesystem::path> models_folder(const Environment& env);
// The folder of what the program records about itself (crashes.log); it is not created here.
std::filesystem::path state_folder(const Environment& env);

} // namespace lumikin::platform
