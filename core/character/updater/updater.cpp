/*
 * Takes an update from the manifest to the installed package. run_update_check finds a newer
 * version and asks the user; the confirm callback calls install_update, which runs run_install in
 * the background. There an install lock is taken, the package is downloaded and verified, and the
 * installer gets it. Failures go to the diagnostics in detail, while the user sees a general
 * message. The two remove_ functions clear away old version folders in a per-user install.
 */
#include "updater.h"

#include "base64.h"
#include "ground/settings/file_lock.h"
#include "minisign.h"
#include "release_claim.h"
#include "semver.h"
#include "update_texts.h"
#include "user_install.h"

#include <fstream>

namespace lumikin {
namespace fs = std::filesystem;
namespace {

constexpr std::chrono::seconds MANIFEST_TIMEOUT{30};
// 1 MiB for the manifest; the package limit below is 512 MiB. Both are handed to fetch_limited
// along with a timeout.
constexpr uint64_t MANIFEST_LIMIT = 1 << 20;
constexpr std::chrono::minutes PACKAGE_TIMEOUT{15};
constexpr uint64_t PACKAGE_LIMIT = uint64_t(512) << 20;

// The newer version for this platform, none when there is none, or why the check failed.
Result<std::optional<FoundUpdate>> find_update(CharacterHost& host) {
    using R = Result<std::optional<FoundUpdate>>;
    // Checked before any network access: without a usable key download_verified would refuse every
    // package, so no update should be offered.
    if (!parse_encoded_public_key(host.updater_pubkey)) return R::failure("업데이트 공개 키가 올바르지 않습니다");
    const auto running = parse_version(host.program.version());
    if (!running) return R::failure(running.error());
    auto body = host.network.fetch_limited(host.updater_endpoint, MANIFEST_TIMEOUT, MANIFEST_LIMIT);
    if (!body) return R::failure(body.error());
    auto manifest =
        parse_manifest(std::string_view(reinterpret_cast<const char*>(body.value().data()), body.value().size()));
    if (!manifest) return R::failure(manifest.error());
    const auto offered = parse_version(manifest.value().version);
    if (!offered) return R::failure(offered.error());
    // An equal or older version is no update, so a manifest that falls behind the running program
    // never leads to a downgrade.
    if (compare_versions(offered.value(), running.value()) <= 0) return std::optional<FoundUpdate>();
    // A release that has no package for this platform yet is no update for this user.
    auto entry = manifest.value().platforms.find(host.installer.platform_name());
    if (entry == manifest.value().platforms.end()) return std::optional<FoundUpdate>();
    return std::optional<FoundUpdate>(FoundUpdate{manifest.value().version, manifest.value().notes, entry->second});
}

// Reads the key and signature, checks the release claim, and only then downloads and verifies.
// Each step returns its own failure, and the bytes are returned only after both the claim and the
// signature checks have succeeded.
Result<Bytes> download_verified(CharacterHost& host, const FoundUpdate& update) {
    using R = Result<Bytes>;
    const auto key = parse_encoded_public_key(host.updater_pubkey);
    if (!key) return R::failure("업데이트 공개 키가 올바르지 않습니다");
    const auto signature_file = decode_base64(update.package.signature);
    // The manifest carries the whole signature file in base64, so it is decoded before its text
    // can be parsed.
    if (!signature_file) return R::failure("서명을 읽을 수 없습니다");
    const auto signature = parse_signature(
        std::string_view(reinterpret_cast<const char*>(signature_file.value().data()), signature_file.value().size()));
    if (!signature) return R::failure(signature.error());
    // Refused before the download: a package that claims to be something else is never wanted.
    if (auto claim = check_release_claim(signature.value().trusted_comment, update.version,
                                         host.installer.platform_name(), host.program.version(), update.package.url);
        !claim)
        return R::failure(claim.error());
    auto package = host.network.fetch_limited(update.package.url, PACKAGE_TIMEOUT, PACKAGE_LIMIT);
    if (!package) return package;
    if (auto verified = verify_signature(key.value(), signature.value(), package.value()); !verified)
        return R::failure(verified.error());
    return package;
}

} // namespace

Status write_package_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, for instance on a full disk, shows
    // in the stream state tested next.
    out.close();
    if (!out) return Status::failure("파일을 쓸 수 없습니다: " + path.string());
    return {};
}

void show_update_message(CharacterHost& host, const std::string& text) {
    host.messages.show_message(MessageKind::Information, UPDATE_TITLE, text);
}

void run_update_schedule(CharacterHost& host, const std::function<bool(std::chrono::seconds)>& wait) {
    // The first check comes 10 seconds after the start and later ones 21600 seconds (6 hours)
    // after the previous check ends. When `wait` answers false the loop ends without another
    // check.
    if (!wait(UPDATE_FIRST_DELAY)) return;
    do run_update_check(host, false);
    while (wait(UPDATE_PERIOD));
}

Status update_schedule(CharacterHost& host) {
    // The task holds `host` by reference, so the host must outlive it.
    return host.tasks.run(
        [&host] { run_update_schedule(host, [&host](std::chrono::seconds d) { return host.tasks.pause(d); }); });
}

// A scheduled check that fails leaves only a diagnostic, and one that finds nothing stays silent.
// A found update is shown whether or not the check is interactive, either as a question or as the
// package manager hint.
void run_update_check(CharacterHost& host, bool interactive) {
    auto found = find_update(host);
    if (!found) {
        host.diagnostics.diagnostic(check_failed_line(found.error()));
        if (interactive) show_update_message(host, UPDATE_CONNECT_FAILED);
        return;
    }
    if (!found.value()) {
        if (interactive) show_update_message(host, up_to_date_text(host.program.version()));
        return;
    }
    FoundUpdate update = *found.value();
    if (!host.installer.can_install_itself()) {
        show_update_message(host, use_package_manager_text(update.version));
        return;
    }
    // `update` is captured by value because the answer may come after this function has returned;
    // `host` is captured by reference and must still exist then.
    host.messages.ask_question(UPDATE_TITLE, update_question(update.version, host.program.version(), update.notes),
                               UPDATE_CONFIRM, UPDATE_LATER, [&host, update] { install_update(host, update); });
}

void check_for_update(CharacterHost& host, bool interactive) {
    host.run_in_background([&host, interactive] { run_update_check(host, interactive); });
}

// A second install while one runs would unpack into the same folders: it is refused and changes nothing.
void run_install(CharacterHost& host, const FoundUpdate& update) {
    const auto lock_file = host.installer.lock_file();
    // Declared at function scope so that the lock covers both the download and the install, and is
    // released on every way out.
    std::optional<platform::FileLock> lock;
    if (lock_file) lock.emplace(lock_file.value());
    // Busy is told apart from other lock trouble: the user learns that an install is running, and
    // no failure is logged.
    if (lock && lock->state() == platform::FileLock::State::Busy) {
        show_update_message(host, UPDATE_ALREADY_INSTALLING);
        return;
    }
    Status installed;
    // No lock path and a lock that cannot be taken both become an ordinary failed install,
    // reported below like a failed download. Nothing is downloaded unless the lock is held.
    if (!lock) installed = Status::failure(lock_file.error());
    else if (lock->state() != platform::FileLock::State::Held)
        installed = Status::failure("업데이트 잠금 파일을 만들 수 없습니다: " + lock->error());
    else {
        auto package = download_verified(host, update);
        installed = package ? host.installer.install(package.value(), update) : Status::failure(package.error());
    }
    if (!installed) {
        host.diagnostics.diagnostic(install_failed_line(installed.error()));
        show_update_message(host, UPDATE_INSTALL_FAILED);
    }
}

void install_update(CharacterHost& host, FoundUpdate update) {
    host.run_in_background([&host, update = std::move(update)] { run_install(host, update); });
}

void remove_replaced_version(CharacterHost& host, const std::string& folder) {
    const auto install = find_user_install(host.replacement.program_path());
    if (!install) return;
    // The old program may end as it hands over, before it removes its lock file: taken and let go
    // here, the file goes unless another install holds it.
    if (const auto lock_file = host.installer.lock_file()) const platform::FileLock left_over(lock_file.value());
    // remove_version refuses the running version's folder and names that are not plain, so a wrong
    // `folder` ends as a diagnostic and removes nothing.
    if (auto removed = remove_version(*install, folder); !removed) host.diagnostics.diagnostic(removed.error());
}

void remove_install_leftovers(CharacterHost& host) {
    const auto install = find_user_install(host.replacement.program_path());
    const auto lock_file = host.installer.lock_file();
    if (!install || !lock_file) return;
    const platform::FileLock lock(lock_file.value());
    // Without the lock another install may be using its staging folder, which would look like a
    // leftover here. The lock stays held until the function returns, as remove_leftovers requires.
    if (lock.state() != platform::FileLock::State::Held) return;
    const Leftovers leftovers = remove_leftovers(*install);
    if (!leftovers.removed.empty() || !leftovers.failed.empty())
        host.diagnostics.diagnostic(leftovers_line(leftovers.removed, leftovers.failed));
}

} // namespace lumikin
