/*
 * Checks how display_platform turns environment variables into a platform or an error text. Each
 * row supplies a map of variables, environment() wraps it as a lookup function, and outcome()
 * flattens the result into one string to compare. The rows naming :987654 hold only while no
 * server listens there.
 */
#include "desktop_session.h"
#include "fake_environment.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

// The platform's name, or the reason it cannot start.
std::string outcome(const Result<DisplayPlatform>& r) {
    if (!r) return r.error();
    return r.value() == DisplayPlatform::X11 ? "xcb" : "as chosen";
}

#ifndef _WIN32
// The session is read from the environment, and the X server is asked for real.
TEST(DesktopSession, ReadsTheSessionFromTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string outcome;
    };
    // An absent variable reads as nullopt and an empty one as an empty string, and for DISPLAY
    // both must give the same text. The offscreen row sets no DISPLAY and still succeeds, since
    // that platform needs no X server.
    const Case cases[] = {
        {"no DISPLAY", {}, "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"empty DISPLAY", {{"DISPLAY", ""}}, "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"no server there", {{"DISPLAY", ":987654"}}, "화면 :987654에 연결할 수 없습니다"},
        {"no XWayland there",
         {{"DISPLAY", ":987654"}, {"XDG_SESSION_TYPE", "wayland"}},
         "XWayland 화면 :987654에 연결할 수 없습니다"},
        {"a Wayland display without X",
         {{"WAYLAND_DISPLAY", "wayland-0"}},
         "이 Wayland 세션에는 XWayland가 없습니다 (DISPLAY가 설정되지 않았습니다). XWayland를 켜고 다시 시작해 주세요"},
        {"a Wayland session type without X",
         {{"XDG_SESSION_TYPE", "wayland"}},
         "이 Wayland 세션에는 XWayland가 없습니다 (DISPLAY가 설정되지 않았습니다). XWayland를 켜고 다시 시작해 주세요"},
        {"an empty Wayland display is none",
         {{"WAYLAND_DISPLAY", ""}},
         "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"another toolkit platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, "as chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(platform::display_platform(testing::environment(c.env))), c.outcome);
    }
}
#endif

} // namespace
} // namespace lumikin
