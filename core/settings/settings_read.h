#pragma once
// Reading config.json at start-up without ever waiting on it or taking in more than a settings
// file can hold: only an ordinary file is read, and only up to a cap.
#include "settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumikin {

// Far above any real settings file (ten characters take about 4 KiB).
inline constexpr std::uint64_t SETTINGS_FILE_LIMIT = 4 * 1024 * 1024;

struct SettingsRead {
    Settings settings;
    // Why a file that is there could not be read, for the diagnostic line; none when it was read
    // or is missing. A malformed document is read and gives empty settings without a reason.
    std::optional<std::string> unreadable;
};

SettingsRead read_settings(const std::filesystem::path& path);

// The diagnostic line for an unreadable settings file.
std::string unreadable_settings_line(const std::string& reason);

} // namespace lumikin
