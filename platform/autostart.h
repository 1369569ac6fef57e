#pragma once
// Start with the system: the Run key on Windows, an XDG autostart entry elsewhere.
#include "environment.h"
#include "ground/result.h"

#include <filesystem>

namespace lumikin::platform {

Result<bool> autostart_is_on(const Environment& env);
// On: the system starts `program` when the user logs in. Off: it no longer does.
Status switch_autostart(bool on, const std::filesystem::path& program, const Environment& env);

} // namespace lumikin::platform
