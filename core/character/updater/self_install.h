#pragma once
// How a verified update is installed on this system: one source file per system, chosen in
// core/CMakeLists.txt.
#include "character/host/network.h"
#include "ground/result.h"
#include "updater.h"

#include <filesystem>

namespace lumikin {

// The manifest's name for this system's packages.
extern const char* const UPDATE_PLATFORM;

// Whether the running program may replace its own files; otherwise the user updates it another way.
bool can_install_itself(CharacterHost& host);
// The lock file that lets one install at a time into the place this program is installed, or
// why it cannot install itself.
Result<std::filesystem::path> install_lock_file(CharacterHost& host);
// Installs the package and hands over to the new version.
Status install_package(CharacterHost& host, const Bytes& package, const FoundUpdate& update);

// Writes a downloaded package to `path`, replacing what was there.
Status write_package_file(const std::filesystem::path& path, const Bytes& bytes);

} // namespace lumikin
