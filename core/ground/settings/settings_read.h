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
    // Why the contents of a file that is there were discarded, unreadable or malformed (where and
    // what is wrong): they are kept aside before the first save replaces them. None for a missing
    // file or one that is no ordinary file.
    std::optional<std::string> discarded;
};

SettingsRead read_settings(const std::filesystem::path& path);

// The diagnostic line for an unreadable settings file.
std::string unreadable_settings_line(const std::string& reason);

// Moves a discarded settings file (the file a link names) aside to the same name with ".bad"
// added, replacing an older one, so that no save destroys it. The kept copy's path; none when
// the file has gone meanwhile.
Result<std::optional<std::filesystem::path>> keep_discarded_settings(const std::filesystem::path& path);
// The diagnostic line once it is kept.
std::string kept_settings_line(const std::string& reason, const std::filesystem::path& kept);

} // namespace lumikin
