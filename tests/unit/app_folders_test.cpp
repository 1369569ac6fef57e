/*
 * Checks where settings and models live and how the single-instance name is formed, with one set
 * of tests for Windows and another for other systems. The lookups take the environment as an
 * argument, so the cases pass made-up variables; one test changes the real HOME of the process and
 * puts it back. The instance name follows from the settings folder, so different spellings of one
 * folder have to give one name.
 */
#include "app_folders.h"
#include "fake_environment.h"
#include "single_instance_name.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#endif

namespace lumikin {
namespace {

namespace fs = std::filesystem;
using testing::environment;

#ifndef _WIN32
// An absolute XDG variable wins over the folder under HOME, and an empty or relative one counts as
// unset. With HOME=/home/u and XDG_CONFIG_HOME=cfg the settings go to
// /home/u/.config/com.lumikin.app.
TEST(AppFolders, FollowTheXdgBaseFoldersWhenTheyAreAbsolute) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        // Empty when neither an absolute XDG variable nor HOME gives a base folder.
        std::optional<fs::path> settings, models;
    };
    const Case cases[] = {
        {"home only",
         {{"HOME", "/home/u"}},
         "/home/u/.config/com.lumikin.app",
         "/home/u/.local/share/com.lumikin.app/models"},
        {"XDG folders",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg/com.lumikin.app",
         "/data/com.lumikin.app/models"},
        {"relative XDG folders are ignored",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
         "/home/u/.config/com.lumikin.app",
         "/home/u/.local/share/com.lumikin.app/models"},
        // The root is nobody's home: without one there are no folders rather than /.config.
        {"no home", {}, std::nullopt, std::nullopt},
        {"an empty home", {{"HOME", ""}}, std::nullopt, std::nullopt},
        {"no home but XDG folders",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg/com.lumikin.app",
         "/data/com.lumikin.app/models"},
        {"a home that is not ASCII",
         {{"HOME", "/home/사용자"}},
         fs::path(u8"/home/사용자/.config/com.lumikin.app"),
         fs::path(u8"/home/사용자/.local/share/com.lumikin.app/models")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::settings_folder(environment(c.env)), c.settings);
        EXPECT_EQ(platform::models_folder(environment(c.env)), c.models);
    }
}

// A program started without HOME (a service, env -i) finds the account's home in the user database.
TEST(AppFolders, TheProcessWithoutHomeUsesTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const char* saved = std::getenv("HOME");
    // Copied, because the pointer from getenv may no longer be valid after setenv or unsetenv.
    const std::optional<std::string> kept = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home ? "HOME empty" : "HOME unset");
        if (home) ::setenv("HOME", home, 1);
        else ::unsetenv("HOME");
        EXPECT_EQ(platform::process_environment()("HOME"), std::string(account->pw_dir));
    }
    ::setenv("HOME", "/home/elsewhere", 1);
    EXPECT_EQ(platform::process_environment()("HOME"), "/home/elsewhere") << "a HOME that is set wins";
    // Tests that run later in this process see the same HOME as before; one that was unset is
    // unset again, not left empty.
    if (kept) ::setenv("HOME", kept->c_str(), 1);
    else ::unsetenv("HOME");
}

TEST(SingleInstanceName, IsKeyedByTheSettingsFolderInTheRuntimeFolder) {
    testing::TempDir dir;
    fs::create_directories(dir.path() / "a");
    // The link and the folder differ as text, so equal names are possible only if the path is
    // resolved first.
    fs::create_symlink(dir.path() / "a", dir.path() / "link");
    const auto with_runtime = environment({{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"TMPDIR", "/tmp/one"}});
    const std::string name = platform::single_instance_name(dir.path() / "a", with_runtime);
    EXPECT_TRUE(name.starts_with("/run/user/1000/lumikin-")) << name;
    // The same folder however it is spelt, whatever the temporary folder.
    EXPECT_EQ(platform::single_instance_name(dir.path() / "link", with_runtime), name);
    EXPECT_EQ(platform::single_instance_name(dir.path() / "a" / ".." / "a",
                                             environment({{"XDG_RUNTIME_DIR", "/run/user/1000"}})),
              name);
    // Folder b was never created: a name is formed for a folder that does not exist yet, too.
    EXPECT_NE(platform::single_instance_name(dir.path() / "b", with_runtime), name);
    // Without a runtime folder the toolkit's temporary folder holds a bare name.
    EXPECT_EQ(platform::single_instance_name(dir.path() / "a", environment({})), name.substr(name.rfind('/') + 1));
}
#else
TEST(AppFolders, LiveInTheRoamingApplicationData) {
    const auto env = environment({{"APPDATA", "C:\\Users\\사용자\\AppData\\Roaming"}});
    // The u8 literal fixes the expected path as UTF-8, whatever the code page of the machine.
    EXPECT_EQ(platform::settings_folder(env), fs::path(u8"C:\\Users\\사용자\\AppData\\Roaming") / "com.lumikin.app");
    EXPECT_EQ(platform::models_folder(env),
              fs::path(u8"C:\\Users\\사용자\\AppData\\Roaming") / "com.lumikin.app" / "models");
    EXPECT_EQ(platform::models_folder(environment({})), std::nullopt);
}

TEST(SingleInstanceName, IsKeyedByTheSettingsFolderIgnoringLetterCase) {
    const auto env = environment({});
    const std::string name = platform::single_instance_name("C:\\Users\\u\\AppData\\Roaming\\com.lumikin.app", env);
    EXPECT_TRUE(name.starts_with("lumikin-")) << name;
    // Slashes and letter case differ, but Windows takes both spellings for the same folder, so two
    // starts have to agree on the name.
    EXPECT_EQ(platform::single_instance_name("c:/users/U/AppData/Roaming/com.lumikin.app", env), name);
    EXPECT_NE(platform::single_instance_name("C:\\Users\\v\\AppData\\Roaming\\com.lumikin.app", env), name);
}
#endif

} // namespace
} // namespace lumikin
