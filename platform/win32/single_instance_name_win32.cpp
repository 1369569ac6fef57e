#include "single_instance_name.h"

#include "instance_key.h"

#include <algorithm>
#include <cctype>

namespace lumikin::platform {

// Pipe names are shared by every session on the machine; the folder is in the user's profile,
// so its key is the user's too. Windows paths ignore letter case.
std::string single_instance_name(const std::filesystem::path& settings_folder, const Environment&) {
    std::string text = folder_text(settings_folder);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "lumikin-" + instance_key(text);
}

} // namespace lumikin::platform
