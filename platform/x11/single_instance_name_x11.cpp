#include "single_instance_name.h"

#include "instance_key.h"

namespace lumikin::platform {

std::string single_instance_name(const std::filesystem::path& settings_folder, const Environment& env) {
    const std::string name = "lumikin-" + instance_key(folder_text(settings_folder));
    // The per-user runtime folder where there is one; else the toolkit's temporary folder.
    if (auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && runtime->front() == '/')
        return *runtime + "/" + name;
    return name;
}

} // namespace lumikin::platform
