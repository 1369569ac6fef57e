#pragma once
// The program's files for this user, from the process's environment.
#include <filesystem>
#include <optional>

namespace lumikin {

// The folder of config.json (and of the single-instance lock); none when no per-user folder
// can be found.
std::optional<std::filesystem::path> settings_folder_path();
// The folder of crashes.log.
std::filesystem::path state_folder_path();
// None when no per-user folder can be found.
std::optional<std::filesystem::path> models_folder_path();

} // namespace lumikin
