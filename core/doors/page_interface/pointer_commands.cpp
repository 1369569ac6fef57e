/*
 * Answers the page's commands about the pointer, dragging, the menu, the foot ratio and the first
 * showing of its window. Most handlers pass the window's label on to the placement, menu or host
 * functions and turn the outcome into an answer. Success without data is a JSON null, and a failed
 * status carries its error text.
 */
#include "command_handlers.h"

#include "cursor_push.h"

#include "doors/menu/character_menu.h"
#include "ground/state/fenn_runtime.h"
#include "placement/dragging/dragging.h"
#include "placement/windows/first_stand.h"
#include "placement/windows/placement.h"
#include "placement/windows/windows.h"

#include <cmath>

namespace lumikin {
namespace {

CommandAnswer status_answer(const Status& status) {
    return status ? CommandAnswer::value(nullptr) : CommandAnswer::fail(status.error());
}

} // namespace

CommandAnswer cursor_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    const auto cursor = host.desktop.cursor_position();
    if (!cursor) return CommandAnswer::fail("커서 위치를 읽을 수 없습니다");
    const auto r = host.windows.window_rect(label);
    if (!r) return CommandAnswer::fail("창 위치를 읽을 수 없습니다");
    const auto client = host.windows.client_size(label);
    if (!client) return CommandAnswer::fail("창 크기를 읽을 수 없습니다");
    const auto s = scale_of(host, label);
    if (!s) return CommandAnswer::fail("창의 배율을 읽을 수 없습니다");
    // Uses the same conversion as the pushed cursor events, so asked and pushed positions share
    // one coordinate system.
    return CommandAnswer::value(cursor_in_window(*cursor, {*r, *client, *s}));
}

CommandAnswer set_ignore_mouse_command(DoorsHost& host, const std::string& label, const nlohmann::json& args) {
    const bool ignore = args.at("ignore").get<bool>();
    // The pointer counts as over the character exactly while its clicks are taken.
    host.touch_activity(label, !ignore);
    return status_answer(host.windows.set_ignore_mouse(label, ignore));
}

CommandAnswer set_foot_ratio_command(DoorsHost& host, const std::string& label, const nlohmann::json& args) {
    const double ratio = args.at("ratio").get<double>();
    // A ratio that is not finite or is out of range is dropped, yet answered like a success, so
    // the page sees no failure.
    if (!std::isfinite(ratio) || ratio < 0 || ratio > FOOT_RATIO_MAX) return CommandAnswer::value(nullptr);
    {
        // Held across both the exchange and the move that follows, so two reports cannot swap
        // their ratios in one order and move the window in the other.
        std::lock_guard serial(host.doors_state.foot_ratio_reports);
        const double old = exchange_foot_ratio(host.state, label, ratio);
        // An old value of 0 is taken as no earlier ratio, so the window gets its first stand. A
        // changed ratio moves it from old to new, and a repeated one does nothing.
        if (old == 0) stand_on_first_foot_ratio(host, label);
        else if (old != ratio) keep_feet_on_reframe(host, label, old, ratio);
    }
    return CommandAnswer::value(nullptr);
}

CommandAnswer drag_start_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    drag_start(host, label);
    return CommandAnswer::value(nullptr);
}

// The page sends no coordinates, and any arguments are ignored; the drag has only the host and the
// label to work from.
CommandAnswer drag_move_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    drag_move(host, label);
    return CommandAnswer::value(nullptr);
}

CommandAnswer drag_end_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    drag_end(host, label);
    return CommandAnswer::value(nullptr);
}

CommandAnswer ready_to_show_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    return status_answer(reveal_once(host, label));
}

CommandAnswer open_menu_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    // The pointer stops counting as over the character before the menu is shown, whether or not
    // showing it succeeds.
    host.touch_activity(label, false);
    return status_answer(show_character_menu(host, label));
}

} // namespace lumikin
