#pragma once
// Character layer: stands on placement and the ground.
// Looks for a newer version on a schedule and on demand, asks the user, and installs only a
// package whose signature holds against the compiled-in key.
#include "character/host/character_host.h"
#include "manifest.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr std::chrono::seconds UPDATE_FIRST_DELAY{10};
inline constexpr std::chrono::seconds UPDATE_PERIOD{21600};

struct FoundUpdate {
    std::string version, notes;
    PlatformPackage package; // this platform's
};

// Started once at the end of setup; checks silently for the life of the program. Fails when
// no thread can be had for it.
Status update_schedule(CharacterHost& host);
// One check in the background; `interactive` shows every outcome, not only a found update.
void check_for_update(CharacterHost& host, bool interactive);
// Downloads, verifies and installs in the background, then restarts as the new version.
void install_update(CharacterHost& host, FoundUpdate update);
// An information box titled "Lumikin 업데이트", not waited for.
void show_update_message(CharacterHost& host, const std::string& text);

// The schedule's loop on the calling thread; `wait` sleeps, and ends the loop by answering false.
void run_update_schedule(CharacterHost& host, const std::function<bool(std::chrono::seconds)>& wait);
// One check on the calling thread.
void run_update_check(CharacterHost& host, bool interactive);
// One install on the calling thread.
void run_install(CharacterHost& host, const FoundUpdate& update);

// Writes a downloaded package to `path`, replacing what was there.
Status write_package_file(const std::filesystem::path& path, const Bytes& bytes);

// After a restart into a new version: removes the folder of the version it replaced.
void remove_replaced_version(CharacterHost& host, const std::string& folder);
// At the start of a per-user install, unless an install is under way: removes what updates cut
// short left behind, with one diagnostic line when there was any.
void remove_install_leftovers(CharacterHost& host);

} // namespace lumikin
