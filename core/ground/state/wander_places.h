#pragma once
// Ground layer: stands on nothing else of the core.
// Where the wanderers stand, kept in the state folder about once a second while anything wanders,
// so that a start after a crash brings each back where it last stood rather than where wandering
// last saved it to config.json. A place is kept only while it is newer than the character's last
// save: a save drops it at once.
#include "ground/process_wide.h"
#include "ground/settings/settings.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace lumikin {

inline constexpr std::chrono::seconds WANDER_PLACES_PERIOD{1};

using Places = std::map<std::string, Position>;

// One line a character: "fenn-1 300 -20".
std::string wander_places_text(const Places& places);
// The lines that read whole; the rest are left out.
Places read_wander_places(std::string_view text);

class WanderPlaces {
public:
    // None: nothing is kept (tests, or no state folder).
    explicit WanderPlaces(std::filesystem::path file = {}) : file_(std::move(file)) {}

    // The wanderers' places now: written when the wanderers change, else at most once a period.
    void keep(const Places& places, Instant now);
    // Its place was saved to config.json.
    void saved(const std::string& label);

    // What the last run left, read once at a start after a crash; the file is gone after it.
    Places take_left();

private:
    void write_locked();

    const std::filesystem::path file_;
    std::mutex lock_;
    Places kept_;   // as last written
    Places latest_; // as last told
    Instant written_at_{};
};

// Puts each kept place into that character's settings.
void put_kept_places(Settings& settings, const Places& places);

} // namespace lumikin
