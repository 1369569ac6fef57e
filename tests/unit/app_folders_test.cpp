#include "app_folders.h"
#include "fake_environment.h"
#include "single_instance_name.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

namespace fs = std::filesystem;
using testing::environment;

#ifndef _WIN32
TEST(AppFolders, FollowTheXdgBaseFoldersWhenTheyAreAbsolute) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path settings, models;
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
        {"no home", {}, "/.config/com.lumikin.app", "/.local/share/com.lumikin.app/models"},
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

TEST(SingleInstanceName, IsKeyedByTheSettingsFolderInTheRuntimeFolder) {
    testing::TempDir dir;
    fs::create_directories(dir.path() / "a");
    fs::create_symlink(dir.path() / "a", dir.path() / "link");
    const auto with_runtime = environment({{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"TMPDIR", "/tmp/one"}});
    const std::string name = platform::single_instance_name(dir.path() / "a", with_runtime);
    EXPECT_TRUE(name.starts_with("/run/user/1000/lumikin-")) << name;
    // The same folder however it is spelt, whatever the temporary folder.
    EXPECT_EQ(platform::single_instance_name(dir.path() / "link", with_runtime), name);
    EXPECT_EQ(platform::single_instance_name(dir.path() / "a" / ".." / "a",
                                             environment({{"XDG_RUNTIME_DIR", "/run/user/1000"}})),
              name);
    EXPECT_NE(platform::single_instance_name(dir.path() / "b", with_runtime), name);
    // Without a runtime folder the toolkit's temporary folder holds a bare name.
    EXPECT_EQ(platform::single_instance_name(dir.path() / "a", environment({})), name.substr(name.rfind('/') + 1));
}
#else
TEST(AppFolders, LiveInTheRoamingApplicationData) {
    const auto env = environment({{"APPDATA", "C:\\Users\\사용자\\AppData\\Roaming"}});
    EXPECT_EQ(platform::settings_folder(env), fs::path(u8"C:\\Users\\사용자\\AppData\\Roaming") / "com.lumikin.app");
    EXPECT_EQ(platform::models_folder(env),
              fs::path(u8"C:\\Users\\사용자\\AppData\\Roaming") / "com.lumikin.app" / "models");
    EXPECT_EQ(platform::models_folder(environment({})), std::nullopt);
}

TEST(SingleInstanceName, IsKeyedByTheSettingsFolderIgnoringLetterCase) {
    const auto env = environment({});
    const std::string name = platform::single_instance_name("C:\\Users\\u\\AppData\\Roaming\\com.lumikin.app", env);
    EXPECT_TRUE(name.starts_with("lumikin-")) << name;
    EXPECT_EQ(platform::single_instance_name("c:/users/U/AppData/Roaming/com.lumikin.app", env), name);
    EXPECT_NE(platform::single_instance_name("C:\\Users\\v\\AppData\\Roaming\\com.lumikin.app", env), name);
}
#endif

} // namespace
} // namespace lumikin
