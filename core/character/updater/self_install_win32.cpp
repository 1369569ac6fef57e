#include "self_install.h"

namespace lumikin {
namespace fs = std::filesystem;

const char* const UPDATE_PLATFORM = "windows-x86_64";

// The installer replaces the program wherever it was installed.
bool can_install_itself(CharacterHost&) { return true; }

// Where the installer is written before it runs.
Result<fs::path> install_lock_file(CharacterHost&) { return fs::temp_directory_path() / "lumikin-update.lock"; }

// The installer runs with a progress window and no questions, and starts the new version itself.
Status install_package(CharacterHost& host, const Bytes& package, const FoundUpdate& update) {
    const bool msi = update.package.url.ends_with(".msi");
    const fs::path file = fs::temp_directory_path() / ("lumikin-" + update.version + (msi ? ".msi" : ".exe"));
    if (auto written = write_package_file(file, package); !written) return written;
    if (msi) return host.replacement.hand_over_to("msiexec", {"/i", file.string(), "/passive"});
    return host.replacement.hand_over_to(file, {"/passive"});
}

} // namespace lumikin
