#pragma once
// Installing a verified update the way this system installs programs: a per-user install that
// switches a link on Linux, the installer package on Windows.
#include "character/host/installer.h"
#include "character/host/replacement.h"

namespace lumikin::platform {

class SelfInstaller final : public Installer {
public:
    explicit SelfInstaller(Replacement& replacement) : replacement_(replacement) {}
    std::string platform_name() const override;
    bool can_install_itself() override;
    Result<std::filesystem::path> lock_file() override;
    Status install(const Bytes& package, const FoundUpdate& update) override;

private:
    Replacement& replacement_;
};

} // namespace lumikin::platform
