#include "desktop_session.h"
#include "fake_environment.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

#ifndef _WIN32
TEST(DesktopSession, TellsWhyThereIsNoDisplayBeforeTheToolkitAborts) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"no DISPLAY", {}, "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"empty DISPLAY", {{"DISPLAY", ""}}, "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"no server there", {{"DISPLAY", ":987654"}}, "화면 :987654에 연결할 수 없습니다"},
        {"xcb chosen by name",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)"},
        {"another toolkit platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
        {"a Wayland session without X", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::display_unavailable(testing::environment(c.env)), c.reason);
    }
}
#endif

} // namespace
} // namespace lumikin
