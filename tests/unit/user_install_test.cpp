// The per-user install is the Linux layout, made of symbolic links.
#ifndef _WIN32
#include "temp_dir.h"
#include "character/updater/user_install.h"

#include <gtest/gtest.h>

#include <set>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// <prefix>/lib/lumikin/<version>/bin/lumikin with <prefix>/bin/lumikin linked to `current`.
struct Prefix {
    testing::TempDir dir;
    // Initialized from `dir`, which therefore has to be declared first.
    fs::path root = dir.path() / ".local";

    // Writes the version as the program's text and returns the real path, not the link. The link
    // is left alone, so a test can have versions that nothing points at.
    fs::path add(const std::string& version) {
        const fs::path bin = root / "lib/lumikin" / version / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "lumikin") << version;
        return bin / "lumikin";
    }
    void link_to(const std::string& version) {
        fs::create_directories(root / "bin");
        // create_symlink fails on a name that exists. remove takes away the link and not the
        // program behind it, and does nothing when there is no link yet.
        fs::remove(root / "bin/lumikin");
        fs::create_symlink("../lib/lumikin/" + version + "/bin/lumikin", root / "bin/lumikin");
    }
};

TEST(UserInstall, FoundFromTheRunningProgram) {
    Prefix p;
    const fs::path program = p.add("1.0.0");
    p.link_to("1.0.0");
    const auto install = find_user_install(program);
    ASSERT_TRUE(install);
    EXPECT_EQ(install->versions, fs::canonical(p.root / "lib/lumikin"));
    // Resolves links in the temporary path but keeps the last step, bin/lumikin, as the link.
    // Making the full path canonical would give the program inside 1.0.0.
    EXPECT_EQ(install->link, fs::canonical(p.root).parent_path() / ".local/bin/lumikin");
    EXPECT_EQ(install->current, "1.0.0");
    // Starting through the link means that a later switch decides which version runs.
    EXPECT_EQ(launch_path(program), install->link);
}

TEST(UserInstall, NotFoundElsewhere) {
    Prefix p;
    const fs::path program = p.add("1.0.0");
    EXPECT_FALSE(find_user_install(program)) << "no link";
    p.add("2.0.0");
    // The program asked about is still 1.0.0. A link to 2.0.0 does not make it part of the
    // install, and launch_path falls back to the program's own path.
    p.link_to("2.0.0");
    EXPECT_FALSE(find_user_install(program)) << "the link points at another version";
    EXPECT_EQ(launch_path(program), program);

    testing::TempDir build;
    std::ofstream(build.path() / "lumikin") << "";
    EXPECT_FALSE(find_user_install(build.path() / "lumikin")) << "a build folder";
    EXPECT_FALSE(find_user_install("/usr/bin/lumikin"));
}

TEST(UserInstall, AddingAVersionAndSwitchingTheLink) {
    Prefix p;
    const fs::path old_program = p.add("1.0.0");
    p.link_to("1.0.0");
    const UserInstall install = *find_user_install(old_program);

    // Lies under the versions folder and so on the same file system, where a folder can be moved
    // by renaming it.
    const fs::path unpacked = install.versions / ".incoming/lumikin-2.0.0-linux-x86_64";
    fs::create_directories(unpacked / "bin");
    std::ofstream(unpacked / "bin/lumikin") << "2.0.0";
    fs::create_directories(install.versions / "2.0.0/stale"); // left by an update that did not finish
    // The unpacked tree is moved, not copied, and replaces the 2.0.0 folder as a whole. Merging
    // would have kept `stale`.
    ASSERT_TRUE(add_version(install, unpacked, "2.0.0").ok());
    EXPECT_FALSE(fs::exists(unpacked));
    EXPECT_FALSE(fs::exists(install.versions / "2.0.0/stale"));

    ASSERT_TRUE(point_link_at(install, "2.0.0").ok());
    EXPECT_TRUE(fs::is_symlink(install.link));
    EXPECT_EQ(fs::read_symlink(install.link), "../lib/lumikin/2.0.0/bin/lumikin") << "relative, so the prefix can move";
    EXPECT_EQ(fs::canonical(install.link), fs::canonical(install.versions / "2.0.0/bin/lumikin"));
    // The name the new link has until it replaces the old one; it must not outlive the switch.
    EXPECT_FALSE(fs::exists(install.link.parent_path() / ".lumikin.next"));

    // `install` still holds 1.0.0 as current, and the current version cannot be removed. Looking
    // again through the switched link gives 2.0.0 as current, which frees 1.0.0 for removal.
    const auto now = find_user_install(install.link);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->current, "2.0.0");
    ASSERT_TRUE(remove_version(*now, "1.0.0").ok());
    EXPECT_FALSE(fs::exists(install.versions / "1.0.0"));
}

TEST(UserInstall, ASwitchThatFailsWhereTheLinkIsWrittenLeavesTheOldLinkWorking) {
    Prefix p;
    const fs::path old_program = p.add("1.0.0");
    p.add("2.0.0");
    p.link_to("1.0.0");
    const UserInstall install = *find_user_install(old_program);
    // Whichever step writes the link itself fails, as a full disk or a crash there would.
    const auto fail_at_link = [&](const fs::path& to, std::error_code& error) {
        // Compares the path being written, so the test does not depend on which step writes it. A
        // link made as .lumikin.next passes, and the rename onto bin/lumikin then fails.
        if (to == install.link) error = std::make_error_code(std::errc::io_error);
    };
    LinkSteps steps;
    // Keeps the default steps for the wrappers to call. They capture it by reference, so it has to
    // live until point_link_at returns.
    const LinkSteps real;
    steps.create_symlink = [&](const fs::path& target, const fs::path& link, std::error_code& error) {
        fail_at_link(link, error);
        if (!error) real.create_symlink(target, link, error);
    };
    steps.rename = [&](const fs::path& from, const fs::path& to, std::error_code& error) {
        fail_at_link(to, error);
        if (!error) real.rename(from, to, error);
    };
    EXPECT_FALSE(point_link_at(install, "2.0.0", steps).ok());
    EXPECT_EQ(fs::canonical(install.link), fs::canonical(old_program));
    // symlink_status looks at the link itself. A plain exists would follow it and miss one whose
    // target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(install.link.parent_path() / ".lumikin.next")));
}

TEST(UserInstall, LeftoversAreEveryFolderButTheRunningAndTheLinkedVersion) {
    Prefix p;
    p.add("1.0.0");
    p.add("2.0.0");
    p.add("0.9.0");
    p.link_to("2.0.0");
    const fs::path versions = fs::canonical(p.root / "lib/lumikin");
    fs::create_directories(versions / ".incoming-2.1.0/tree");
    std::ofstream(versions / ".installing") << "";
    fs::create_symlink("1.0.0", versions / "current"); // links stay, whatever they name
    // Built by hand because find_user_install finds nothing when the link names another version
    // than the running one. Here 1.0.0 runs and 2.0.0 is linked, so both have to stay.
    const UserInstall install{versions, p.root / "bin/lumikin", "1.0.0"};

    const Leftovers leftovers = remove_leftovers(install);

    // Sorted by name, with the dot before the digits. The lock is a file and `current` is a link,
    // so neither counts as a leftover folder.
    EXPECT_EQ(leftovers.removed, (std::vector<std::string>{".incoming-2.1.0", "0.9.0"}));
    EXPECT_TRUE(leftovers.failed.empty());
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(versions)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"1.0.0", "2.0.0", ".installing", "current"}));
}

TEST(UserInstall, RefusesNamesOutsideTheInstall) {
    Prefix p;
    const fs::path program = p.add("1.0.0");
    p.add("0.9.0");
    p.link_to("1.0.0");
    const UserInstall install = *find_user_install(program);
    fs::create_directories(p.dir.path() / "precious");
    // The running version, names that mean the versions folder or its parent, a path climbing
    // three levels to `precious`, a path inside a removable version, and a name that does not
    // exist.
    for (const std::string name : {"1.0.0", "", ".", "..", "../../../precious", "0.9.0/bin", "missing"})
        EXPECT_FALSE(remove_version(install, name).ok()) << name;
    EXPECT_TRUE(fs::exists(p.dir.path() / "precious"));
    EXPECT_TRUE(fs::exists(install.versions / "1.0.0/bin/lumikin"));
    EXPECT_TRUE(fs::exists(install.versions / "0.9.0/bin/lumikin"));
    EXPECT_FALSE(add_version(install, p.dir.path(), "1.0.0").ok()) << "over the running version";
    // Joined to the versions folder, this name would land beside it in lib.
    EXPECT_FALSE(add_version(install, p.dir.path(), "../x").ok());
}

TEST(UserInstall, PackageRootIsTheOneFolderWithTheProgram) {
    testing::TempDir tree;
    EXPECT_FALSE(package_root(tree.path()).ok()) << "empty";
    // The tree grows step by step, so each expectation differs from the one before by a single
    // condition.
    fs::create_directories(tree.path() / "lumikin-2.0.0/share");
    EXPECT_FALSE(package_root(tree.path()).ok()) << "no program";
    fs::create_directories(tree.path() / "lumikin-2.0.0/bin");
    std::ofstream(tree.path() / "lumikin-2.0.0/bin/lumikin") << "";
    const auto root = package_root(tree.path());
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_EQ(root.value(), tree.path() / "lumikin-2.0.0");
    // A plain file beside the right folder is enough for a refusal: the folder has to be the only
    // entry.
    std::ofstream(tree.path() / "stray") << "";
    EXPECT_FALSE(package_root(tree.path()).ok()) << "more than the one folder";
}

} // namespace
} // namespace lumikin
#endif
