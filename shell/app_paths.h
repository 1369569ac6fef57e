#pragma once
#include <filesystem>
#include <optional>

namespace lumikin {

inline constexpr const char* APP_IDENTIFIER = "com.lumikin.app";

// <roaming application data>/com.lumikin.app/config.json; on Linux under $XDG_CONFIG_HOME.
std::filesystem::path settings_file_path();
// <roaming application data>/com.lumikin.app/models; on Linux under $XDG_DATA_HOME.
// None when no per-user folder can be found.
std::optional<std::filesystem::path> models_folder_path();

} // namespace lumikin
