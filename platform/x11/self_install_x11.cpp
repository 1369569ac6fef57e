#include "self_install.h"

#include "character/updater/updater.h"
#include "character/updater/user_install.h"

namespace lumikin::platform {
namespace fs = std::filesystem;

namespace {
constexpr const char* NOT_A_USER_INSTALL = "이 프로그램은 스스로 업데이트할 수 없는 곳에 있습니다";
}

std::string SelfInstaller::platform_name() const { return "linux-x86_64"; }

// Only a program that owns its files can replace them: a per-user install.
bool SelfInstaller::can_install_itself() { return find_user_install(replacement_.program_path()).has_value(); }

// In the versions folder: every program that shares this install, and every answer in this one,
// takes the same lock.
Result<fs::path> SelfInstaller::lock_file() {
    const auto install = find_user_install(replacement_.program_path());
    if (!install) return Result<fs::path>::failure(NOT_A_USER_INSTALL);
    return install->versions / ".installing";
}

// Unpacks beside the running version, switches the link and restarts through it; the new
// program removes the old folder once it has started.
Status SelfInstaller::install(const Bytes& package, const FoundUpdate& update) {
    const auto install = find_user_install(replacement_.program_path());
    if (!install) return Status::failure(NOT_A_USER_INSTALL);
    const fs::path staging = install->versions / (".incoming-" + update.version);
    std::error_code error;
    fs::remove_all(staging, error);
    fs::create_directories(staging / "tree", error);
    if (error) return Status::failure("새 버전을 풀 폴더를 만들 수 없습니다: " + error.message());
    const auto finish = [&](Status status) {
        fs::remove_all(staging, error);
        return status;
    };
    if (auto written = write_package_file(staging / "package.tar.gz", package); !written) return finish(written);
    if (auto unpacked = replacement_.unpack_archive(staging / "package.tar.gz", staging / "tree"); !unpacked)
        return finish(unpacked);
    const auto root = package_root(staging / "tree");
    if (!root) return finish(Status::failure(root.error()));
    if (auto added = add_version(*install, root.value(), update.version); !added) return finish(added);
    fs::remove_all(staging, error);
    // Undoing is best effort: a folder left over only takes space, and the user reads why the update failed.
    if (auto switched = point_link_at(*install, update.version); !switched) {
        (void)remove_version(*install, update.version);
        return switched;
    }
    if (auto started = replacement_.hand_over_to(install->link, {"--replaced-version", install->current}); !started) {
        // A link that cannot go back still names the new version, which then must stay.
        if (point_link_at(*install, install->current)) (void)remove_version(*install, update.version);
        return started;
    }
    return {};
}

} // namespace lumikin::platform
