#include "xdg_folders.h"

#include "ground/text/path_text.h"

namespace lumikin::platform {

std::filesystem::path xdg_folder(const Environment& env, const char* variable, const char* under_home) {
    if (auto value = env(variable); value && !value->empty() && value->front() == '/') return path_from_text(*value);
    // Without a home the root stands in, as the toolkit does.
    const std::string home = env("HOME").value_or("");
    return path_from_text(home.empty() ? "/" : home) / under_home;
}

} // namespace lumikin::platform
