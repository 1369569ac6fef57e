#include "app_paths.h"

#include "app_folders.h"

namespace lumikin {

std::optional<std::filesystem::path> settings_folder_path() {
    return platform::settings_folder(platform::process_environment());
}

std::filesystem::path state_folder_path() { return platform::state_folder(platform::process_environment()); }

std::optional<std::filesystem::path> models_folder_path() {
    return platform::models_folder(platform::process_environment());
}

} // namespace lumikin
