#pragma once
// How a verified update is installed on this system. platform/ implements it once per system;
// the program makes it and hands it in.
#include "network.h"
#include "ground/result.h"

#include <filesystem>
#include <string>

namespace lumikin {

struct FoundUpdate;

class Installer {
public:
    virtual ~Installer() = default;
    // The manifest's name for this system's packages.
    virtual std::string platform_name() const = 0;
    // Whether the running program may replace its own files; otherwise the user updates it another way.
    virtual bool can_install_itself() = 0;
    // The lock file that lets one install at a time into the place this program is installed, or
    // why it cannot install itself.
    virtual Result<std::filesystem::path> lock_file() = 0;
    // Installs the package and hands over to the new version.
    virtual Status install(const Bytes& package, const FoundUpdate& update) = 0;
};

} // namespace lumikin
