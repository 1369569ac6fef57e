#pragma once
// A per-user install on Linux: every version in its own folder
// <prefix>/lib/lumikin/<version>/ and <prefix>/bin/lumikin a symbolic link to the current
// program. An update unpacks beside the current folder and switches the link.
#include "ground/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct UserInstall {
    std::filesystem::path versions; // <prefix>/lib/lumikin
    std::filesystem::path link;     // <prefix>/bin/lumikin
    std::string current;            // the running version's folder name
};

// The install the running program (its resolved path) belongs to, or none when it runs from
// anywhere else: a build folder, or files a package manager owns.
std::optional<UserInstall> find_user_install(const std::filesystem::path& running_program);

// The program a launcher should start: the link of a per-user install, which survives updates,
// otherwise the running program itself.
std::filesystem::path launch_path(const std::filesystem::path& running_program);

// Moves an unpacked package (the folder holding bin/lumikin) in as the folder `version`.
Status add_version(const UserInstall& install, const std::filesystem::path& unpacked, const std::string& version);
// The file steps of switching the link; a test replaces one to fail it.
struct LinkSteps {
    std::function<void(const std::filesystem::path& target, const std::filesystem::path& link, std::error_code&)>
        create_symlink = [](const auto& target, const auto& link, auto& error) {
            std::filesystem::create_symlink(target, link, error);
        };
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code&)> rename =
        [](const auto& from, const auto& to, auto& error) { std::filesystem::rename(from, to, error); };
};
// Points the link at the folder's program in one rename, so it never dangles.
Status point_link_at(const UserInstall& install, const std::string& folder, const LinkSteps& steps = {});
// Removes a version folder other than the running one; a name that is not a plain folder name
// of this install is refused.
Status remove_version(const UserInstall& install, const std::string& folder);

// What updates cut short by a kill leave in the versions folder: a staging folder, a version
// moved in but never switched to, or the one switched from but never removed.
struct Leftovers {
    std::vector<std::string> removed;
    std::vector<std::string> failed; // "name: why"
};
// Removes every folder there but the running version and the one the link names; files and
// links (the install's lock among them) stay. The caller holds the install lock.
Leftovers remove_leftovers(const UserInstall& install);

// The one folder in `tree` that holds bin/lumikin: packages unpack into a folder of their own.
Result<std::filesystem::path> package_root(const std::filesystem::path& tree);

} // namespace lumikin
