#include "xdg_folders.h"

#include "path_text.h"

namespace lumikin::platform {

std::optional<std::filesystem::path> xdg_folder(const Environment& env, const char* variable, const char* under_home) {
    if (auto value = env(variable); value && !value->empty() && value->front() == '/') return path_from_text(*value);
    const std::optional<std::string> home = env("HOME");
    if (!home || home->empty() || home->front() != '/') return std::nullopt;
    return path_from_text(*home) / under_home;
}

} // namespace lumikin::platform
