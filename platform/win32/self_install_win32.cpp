#include "self_install.h"

#include "character/updater/updater.h"

namespace lumikin::platform {
namespace fs = std::filesystem;

std::string SelfInstaller::platform_name() const { return "windows-x86_64"; }

// The installer replaces the program wherever it was installed.
bool SelfInstaller::can_install_itself() { return true; }

// Where the installer is written before it runs.
Result<fs::path> SelfInstaller::lock_file() { return fs::temp_directory_path() / "lumikin-update.lock"; }

// The installer runs with a progress window and no questions, and starts the new version itself.
Status SelfInstaller::install(const Bytes& package, const FoundUpdate& update) {
    const bool msi = update.package.url.ends_with(".msi");
    const fs::path file = fs::temp_directory_path() / ("lumikin-" + update.version + (msi ? ".msi" : ".exe"));
    if (auto written = write_package_file(file, package); !written) return written;
    if (msi) return replacement_.hand_over_to("msiexec", {"/i", file.string(), "/passive"});
    return replacement_.hand_over_to(file, {"/passive"});
}

} // namespace lumikin::platform
