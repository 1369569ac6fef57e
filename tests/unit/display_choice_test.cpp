/*
 * Exercises the choice of platform on plain values, without a real environment or X server.
 * choose_display gets the user's choice, the display, a Wayland flag and a callback that tells
 * whether the server answers, and wayland_session turns two variables into such a flag. The
 * callback counts its calls, so a row can also show that the server was left alone.
 */
#include "desktop_session/display_choice.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

constexpr const char* NO_XWAYLAND =
    "이 Wayland 세션에는 XWayland가 없습니다 (DISPLAY가 설정되지 않았습니다). XWayland를 켜고 다시 시작해 주세요";
constexpr const char* NO_DISPLAY = "화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)";

// Choosing xcb does not waive the need for a display: with an empty one on Wayland the result is
// NO_XWAYLAND. When the server does answer, an explicit xcb stays "as chosen" instead of becoming
// X11. For a display that does not answer, the Wayland flag changes only the wording, as :2 and :3
// show.
TEST(DisplayChoice, RunsOnXWhereverAnXServerAnswersUnlessTheUserChoseOtherwise) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen, display;
        bool wayland, answers;
        std::string outcome; // "xcb", "as chosen" or the reason
    };
    const Case cases[] = {
        {"X11 session", std::nullopt, ":0", false, true, "xcb"},
        {"Wayland session with XWayland", std::nullopt, ":0", true, true, "xcb"},
        {"empty choice counts as none", "", ":1", true, true, "xcb"},
        {"user chose xcb", "xcb", ":0", true, true, "as chosen"},
        {"user chose xcb with options", "xcb:nomitshm", ":0", false, true, "as chosen"},
        {"user chose wayland", "wayland", std::nullopt, true, false, "as chosen"},
        {"user chose a fallback list", "wayland;xcb", ":0", true, true, "as chosen"},
        {"user chose offscreen", "offscreen", std::nullopt, false, false, "as chosen"},
        {"Wayland without XWayland", std::nullopt, std::nullopt, true, false, NO_XWAYLAND},
        {"Wayland, xcb chosen, no XWayland", "xcb", "", true, false, NO_XWAYLAND},
        {"no display at all", std::nullopt, std::nullopt, false, false, NO_DISPLAY},
        {"XWayland gone", std::nullopt, ":2", true, false, "XWayland 화면 :2에 연결할 수 없습니다"},
        {"X server gone", std::nullopt, ":3", false, false, "화면 :3에 연결할 수 없습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const auto r = choose_display({c.chosen, c.display, c.wayland, [&] {
                                           asked++;
                                           return c.answers;
                                       }});
        const std::string outcome = !r ? r.error() : r.value() == DisplayPlatform::X11 ? "xcb" : "as chosen";
        EXPECT_EQ(outcome, c.outcome);
        // Another platform chosen by name never waits on an X server.
        const bool other_platform = c.chosen && !c.chosen->empty() && c.chosen->rfind("xcb", 0) != 0;
        // rfind from position 0 matches only at the start, so "xcb:nomitshm" still counts as xcb,
        // while "wayland;xcb" counts as another platform and must leave asked at 0.
        if (other_platform) {
            EXPECT_EQ(asked, 0);
        }
    }
}

// A non-empty display name is enough, and so is the session type "wayland" alone. An empty display
// name counts as none, so "" with "tty" is no Wayland session.
TEST(DisplayChoice, AWaylandSessionIsNamedByEitherVariable) {
    struct Case {
        std::optional<std::string> wayland_display, session_type;
        bool wayland;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {"wayland-0", std::nullopt, true}, {"", std::nullopt, false},
        {std::nullopt, "wayland", true},     {std::nullopt, "x11", false},      {"", "tty", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wayland_session(c.wayland_display, c.session_type), c.wayland)
            << c.wayland_display.value_or("-") << " " << c.session_type.value_or("-");
}

} // namespace
} // namespace lumikin
