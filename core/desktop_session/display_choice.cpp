/*
 * Settles the display platform from the given facts alone, checking the cheap ones first and
 * asking the X server last. Empty variables count as unset throughout.
 */
#include "display_choice.h"

namespace lumikin {

bool wayland_session(const std::optional<std::string>& wayland_display,
                     const std::optional<std::string>& session_type) {
    return (wayland_display && !wayland_display->empty()) || session_type == "wayland";
}

Result<DisplayPlatform> choose_display(const DisplayFacts& facts) {
    // A choice that begins with xcb, such as "xcb;wayland", still goes through the X checks below
    // and is then kept as the user wrote it.
    const bool chosen = facts.chosen_platform && !facts.chosen_platform->empty();
    // Another platform chosen by name (offscreen, wayland, a fallback list) needs no X server.
    if (chosen && facts.chosen_platform->rfind("xcb", 0) != 0) return DisplayPlatform::AsChosen;
    const bool has_display = facts.x_display && !facts.x_display->empty();
    if (!has_display && facts.wayland_session)
        return Result<DisplayPlatform>::failure(
            "이 Wayland 세션에는 XWayland가 없습니다 (DISPLAY가 설정되지 않았습니다). XWayland를 켜고 다시 시작해 주세요");
    if (!has_display)
        return Result<DisplayPlatform>::failure("화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)");
    // Reached only with a non-empty x_display, so the messages below may dereference it.
    if (!facts.x_answers()) {
        if (facts.wayland_session)
            return Result<DisplayPlatform>::failure("XWayland 화면 " + *facts.x_display + "에 연결할 수 없습니다");
        return Result<DisplayPlatform>::failure("화면 " + *facts.x_display + "에 연결할 수 없습니다");
    }
    return chosen ? DisplayPlatform::AsChosen : DisplayPlatform::X11;
}

} // namespace lumikin
