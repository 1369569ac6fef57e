#pragma once
#include <filesystem>

namespace lumikin {

inline constexpr const char* APP_IDENTIFIER = "com.lumikin.app";

// <roaming application data>/com.lumikin.app/config.json; on Linux under $XDG_CONFIG_HOME.
std::filesystem::path settings_file_path();

} // namespace lumikin
