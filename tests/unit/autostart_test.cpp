/*
 * Checks switching autostart on and off and asking whether it is on. Outside Windows the state is
 * a desktop-entry file below the config folder of the given environment, so a temporary folder can
 * play the home. On Windows it is a value in the current user's registry, which outlasts the test,
 * so that test starts and ends with autostart off.
 */
#include "autostart.h"
#include "fake_environment.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads byte for byte to the end; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fake home: the entry goes to its config folder, quoted as the desktop-entry format wants.
TEST(Autostart, WritesAndRemovesTheXdgEntry) {
    testing::TempDir home;
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path entry;
    };
    const Case cases[] = {
        {"under home", {{"HOME", home.path().string()}}, home.path() / ".config/autostart/lumikin.desktop"},
        {"under XDG_CONFIG_HOME",
         {{"HOME", "/nowhere"}, {"XDG_CONFIG_HOME", (home.path() / "cfg").string()}},
         home.path() / "cfg/autostart/lumikin.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto env = testing::environment(c.env);
        // The answer has two layers: whether the state could be told, and then whether it is on.
        // An absent entry counts as off, not as a failure.
        ASSERT_TRUE(platform::autostart_is_on(env));
        EXPECT_FALSE(platform::autostart_is_on(env).value());

        // The path holds the characters that need escaping. Exec is quoted and puts a backslash
        // before each quote, dollar sign, backtick and backslash; TryExec is not quoted and only
        // doubles the backslash.
        ASSERT_TRUE(platform::switch_autostart(true, "/opt/my \"apps\"/$HOME/`x`\\lumikin", env));
        EXPECT_TRUE(platform::autostart_is_on(env).value());
        EXPECT_EQ(read(c.entry), "[Desktop Entry]\nType=Application\nName=Lumikin\n"
                                 "Exec=\"/opt/my \\\"apps\\\"/\\$HOME/\\`x\\`\\\\lumikin\"\n"
                                 "TryExec=/opt/my \"apps\"/$HOME/`x`\\\\lumikin\n"
                                 "Icon=com.lumikin.app\nX-GNOME-Autostart-enabled=true\n");

        // The path differs from the one switched on, and the entry is removed all the same.
        ASSERT_TRUE(platform::switch_autostart(false, "/opt/lumikin", env));
        EXPECT_FALSE(fs::exists(c.entry));
        EXPECT_FALSE(platform::autostart_is_on(env).value());
        EXPECT_TRUE(platform::switch_autostart(false, "/opt/lumikin", env)); // already off
    }
}

TEST(Autostart, AFolderInTheWayIsReported) {
    testing::TempDir home;
    // A plain file named .config stops the folder from being made even for root, whom permission
    // bits would not stop.
    home.file(".config");
    const auto env = testing::environment({{"HOME", home.path().string()}});
    const Status switched = platform::switch_autostart(true, "/opt/lumikin", env);
    ASSERT_FALSE(switched);
    EXPECT_TRUE(switched.error().starts_with("자동 실행 폴더를 만들 수 없습니다: ")) << switched.error();
}
#else
// The Run key of the current user (Wine's registry in the cross-check).
TEST(Autostart, SetsAndRemovesTheRunValue) {
    const auto env = testing::environment({});
    ASSERT_TRUE(platform::switch_autostart(false, "C:\\Program Files\\Lumikin\\lumikin.exe", env));
    EXPECT_FALSE(platform::autostart_is_on(env).value());
    ASSERT_TRUE(platform::switch_autostart(true, "C:\\Program Files\\Lumikin\\lumikin.exe", env));
    EXPECT_TRUE(platform::autostart_is_on(env).value());
    ASSERT_TRUE(platform::switch_autostart(false, "C:\\Program Files\\Lumikin\\lumikin.exe", env));
    EXPECT_FALSE(platform::autostart_is_on(env).value());
}
#endif

} // namespace
} // namespace lumikin
