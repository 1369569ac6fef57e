/*
 * Manages side-by-side version folders and the link that picks one. find_user_install recognises
 * the layout from the running program's path, and its UserInstall is what the other steps work on.
 * An update checks the unpacked tree with package_root, moves it in with add_version and then
 * switches with point_link_at, in that order, so the link only ever names a folder already in
 * place. Old folders go afterwards through remove_version or remove_leftovers.
 */
#include "user_install.h"

#include <algorithm>

namespace lumikin {
namespace fs = std::filesystem;
namespace {

constexpr const char* PROGRAM = "lumikin";

fs::path program_in(const fs::path& folder) { return folder / "bin" / PROGRAM; }

// Keeps `versions / name` a direct child of the versions folder. An empty name would give the
// versions folder itself, ".." its parent, and a name starting with '/' would replace the path
// altogether.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

Status failure(const char* what, const std::error_code& error) {
    return Status::failure(std::string(what) + ": " + error.message());
}

} // namespace

// Walks up from the resolved program. For /home/u/.local/lib/lumikin/1.2.0/bin/lumikin it gives
// versions /home/u/.local/lib/lumikin, link /home/u/.local/bin/lumikin and current "1.2.0".
std::optional<UserInstall> find_user_install(const fs::path& running_program) {
    std::error_code error;
    const fs::path program = fs::canonical(running_program, error);
    if (error || program.filename() != PROGRAM || program.parent_path().filename() != "bin") return std::nullopt;
    const fs::path folder = program.parent_path().parent_path();
    const fs::path versions = folder.parent_path();
    if (versions.filename() != PROGRAM || versions.parent_path().filename() != "lib") return std::nullopt;
    const fs::path link = versions.parent_path().parent_path() / "bin" / PROGRAM;
    if (!fs::is_symlink(fs::symlink_status(link, error))) return std::nullopt;
    // The link must lead to this very program. Once it has been switched to another version, the
    // old program still running no longer counts as a user install.
    if (fs::canonical(link, error) != program || error) return std::nullopt;
    return UserInstall{versions, link, folder.filename().string()};
}

fs::path launch_path(const fs::path& running_program) {
    if (auto install = find_user_install(running_program)) return install->link;
    return running_program;
}

Status add_version(const UserInstall& install, const fs::path& unpacked, const std::string& version) {
    // The running version is refused because the target folder is deleted below before the new one
    // moves in.
    if (!is_plain_name(version) || version == install.current)
        return Status::failure("새 버전의 폴더 이름이 올바르지 않습니다");
    std::error_code error;
    const fs::path target = install.versions / version;
    fs::remove_all(target, error); // left by an update that did not finish
    if (error) return failure("예전에 받다 만 폴더를 지울 수 없습니다", error);
    // A rename works only within one file system, so `unpacked` must lie on the same one as the
    // versions folder.
    fs::rename(unpacked, target, error);
    if (error) return failure("새 버전을 옮길 수 없습니다", error);
    return {};
}

Status point_link_at(const UserInstall& install, const std::string& folder, const LinkSteps& steps) {
    if (!is_plain_name(folder)) return Status::failure("버전 폴더 이름이 올바르지 않습니다");
    const fs::path bin = install.link.parent_path();
    const fs::path next = bin / ".lumikin.next";
    std::error_code error;
    // The link is relative to its own folder, such as ../lib/lumikin/1.3.0/bin/lumikin, so it
    // still holds if the whole prefix is moved.
    const fs::path target = fs::relative(program_in(install.versions / folder), bin, error);
    if (error || target.empty()) return failure("링크를 만들 수 없습니다", error);
    // A switch cut short may have left this name behind, and creating a symlink fails where one
    // exists.
    fs::remove(next, error);
    steps.create_symlink(target, next, error);
    if (error) return failure("링크를 만들 수 없습니다", error);
    // The new link is made beside the old one so that this rename stays in one folder and replaces
    // the old link in a single step. If it fails, the old link is still in place.
    steps.rename(next, install.link, error);
    if (error) {
        fs::remove(next);
        return failure("링크를 바꿀 수 없습니다", error);
    }
    return {};
}

Status remove_version(const UserInstall& install, const std::string& folder) {
    if (!is_plain_name(folder) || folder == install.current)
        return Status::failure("지울 수 없는 폴더입니다: " + folder);
    std::error_code error;
    const fs::path path = install.versions / folder;
    // symlink_status does not follow links, so a link with this name is refused rather than
    // treated as a version folder.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return Status::failure("이전 버전 폴더가 없습니다: " + folder);
    fs::remove_all(path, error);
    if (error) return failure("이전 버전을 지울 수 없습니다", error);
    return {};
}

Leftovers remove_leftovers(const UserInstall& install) {
    std::error_code error;
    const fs::path linked = fs::canonical(install.link, error);
    // <versions>/<folder>/bin/lumikin, when the link leads into this install at all
    const std::string linked_folder = error ? std::string() : linked.parent_path().parent_path().filename().string();
    Leftovers leftovers;
    for (const auto& entry : fs::directory_iterator(install.versions, error)) {
        const std::string name = entry.path().filename().string();
        // The two names can differ: the link may have been switched after `install` was looked up.
        // An unresolvable link gives an empty name, which matches no entry, so only the running
        // version is then kept.
        if (name == install.current || name == linked_folder) continue;
        std::error_code kind_error;
        if (!fs::is_directory(entry.symlink_status(kind_error))) continue;
        std::error_code removal;
        fs::remove_all(entry.path(), removal);
        // A folder that cannot be removed is noted and the loop goes on to the others.
        if (removal) leftovers.failed.push_back(name + ": " + removal.message());
        else leftovers.removed.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the reported line stable.
    std::sort(leftovers.removed.begin(), leftovers.removed.end());
    std::sort(leftovers.failed.begin(), leftovers.failed.end());
    return leftovers;
}

Result<fs::path> package_root(const fs::path& tree) {
    std::error_code error;
    std::optional<fs::path> root;
    for (const auto& entry : fs::directory_iterator(tree, error)) {
        // A second entry of any kind, or a lone one that is not a folder, refuses the package.
        if (root || !entry.is_directory()) return Result<fs::path>::failure("패키지의 구성이 올바르지 않습니다");
        root = entry.path();
    }
    // Also reached when `tree` cannot be read, since the loop then has no entries. A symbolic link
    // in the program's place does not count as a regular file.
    if (error || !root || !fs::is_regular_file(fs::symlink_status(program_in(*root))))
        return Result<fs::path>::failure("패키지에 프로그램이 없습니다");
    return *root;
}

} // namespace lumikin
