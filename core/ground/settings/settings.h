#pragma once
// Ground layer: stands on nothing else of the core.
// config.json: one record per character window and one brightness factor per model file.
#include "ground/result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace lumikin {

struct Position {
    int32_t x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

struct FennConfig {
    std::optional<std::string> model_path; // null: the built-in model
    std::optional<Position> position;      // top-left, physical pixels
    double width = 288, height = 384;      // client size, logical pixels
    double opacity = 1;
    bool hover_reveal = true;
    std::string view_mode = "full";
    bool idle_actions = true;
    bool wander = false;
    uint32_t wander_minutes = 5;
    bool wander_on_windows = false;

    bool face_view() const { return view_mode == "face"; }
    bool operator==(const FennConfig&) const = default;
};

struct Settings {
    std::map<std::string, FennConfig> fenns; // ordered by the label's bytes
    std::unordered_map<std::string, double> brightness;
    bool operator==(const Settings&) const = default;
};

// Never fails: a missing, unreadable or malformed file gives empty settings (read_settings
// also says why a file could not be read).
Settings load_settings(const std::filesystem::path& path);
// The document's settings, or why it is malformed: where in it and what is wrong there.
Result<Settings> read_settings_text(const std::string& text);
Settings parse_settings(const std::string& text); // empty settings when malformed
std::string serialize_settings(const Settings& settings);
Status save_settings(const std::filesystem::path& path, const Settings& settings);

// The stored factor when finite and above 0, else 1.
double brightness_in(const Settings& settings, const std::string& model_path);

} // namespace lumikin
