/*
 * Answers what a page reports or asks about the pointer, its window and a drag, handing most of
 * the work to the shell and to the dragging, menu and window code. The label names the window each
 * command acts on. Commands that change whether the pointer counts as touching the character say
 * so through touch_activity before they do their own work.
 */
#include "command_handlers.h"

#include "cursor_push.h"

#include "../dragging/dragging.h"
#include "../menu/character_menu.h"
#include "../windows/first_stand.h"
#include "../windows/windows.h"
#include "../windows/fenn_runtime.h"

#include <cmath>

namespace lumikin {
namespace {

// Success carries no value of its own, so the page gets null.
CommandAnswer status_answer(const Status& status) {
    return status ? CommandAnswer::value(nullptr) : CommandAnswer::fail(status.error());
}

} // namespace

// All four readings must succeed, as cursor_in_window needs each of them to turn physical screen
// pixels into the page's logical ones.
CommandAnswer cursor_command(Host& host, const std::string& label, const nlohmann::json&) {
    const auto cursor = host.shell.cursor_position();
    if (!cursor) return CommandAnswer::fail("커서 위치를 읽을 수 없습니다");
    const auto r = host.shell.window_rect(label);
    if (!r) return CommandAnswer::fail("창 위치를 읽을 수 없습니다");
    const auto client = host.shell.client_size(label);
    if (!client) return CommandAnswer::fail("창 크기를 읽을 수 없습니다");
    const auto s = scale_of(host, label);
    if (!s) return CommandAnswer::fail("창의 배율을 읽을 수 없습니다");
    return CommandAnswer::value(cursor_in_window(*cursor, {*r, *client, *s}));
}

CommandAnswer set_ignore_mouse_command(Host& host, const std::string& label, const nlohmann::json& args) {
    const bool ignore = args.at("ignore").get<bool>();
    // The pointer counts as over the character exactly while its clicks are taken.
    host.touch_activity(label, !ignore);
    return status_answer(host.shell.set_ignore_mouse(label, ignore));
}

CommandAnswer set_foot_ratio_command(Host& host, const std::string& label, const nlohmann::json& args) {
    const double ratio = args.at("ratio").get<double>();
    // NaN, infinity and ratios out of range are dropped with the same null as an accepted one, and
    // the stored ratio stays.
    if (!std::isfinite(ratio) || ratio < 0 || ratio > FOOT_RATIO_MAX) return CommandAnswer::value(nullptr);
    {
        // Held over the exchange and the move that follows it, so that two reports cannot
        // interleave and move the window from the wrong old ratio.
        std::lock_guard serial(host.state.foot_ratio_reports);
        const double old = exchange_foot_ratio(host.state, label, ratio);
        // An old ratio of 0 is taken as none so far. Reports of 0.1, 0.1 and 0.12 from there stand
        // the character, do nothing, then reframe it.
        if (old == 0) stand_on_first_foot_ratio(host, label);
        else if (old != ratio) keep_feet_on_reframe(host, label, old, ratio);
    }
    return CommandAnswer::value(nullptr);
}

// Answers null even when the grab could not be made.
CommandAnswer drag_start_command(Host& host, const std::string& label, const nlohmann::json&) {
    drag_start(host, label);
    return CommandAnswer::value(nullptr);
}

CommandAnswer drag_move_command(Host& host, const std::string& label, const nlohmann::json&) {
    drag_move(host, label);
    return CommandAnswer::value(nullptr);
}

CommandAnswer drag_end_command(Host& host, const std::string& label, const nlohmann::json&) {
    drag_end(host, label);
    return CommandAnswer::value(nullptr);
}

CommandAnswer ready_to_show_command(Host& host, const std::string& label, const nlohmann::json&) {
    return status_answer(reveal_once(host, label));
}

CommandAnswer open_menu_command(Host& host, const std::string& label, const nlohmann::json&) {
    host.touch_activity(label, false);
    return status_answer(show_character_menu(host, label));
}

} // namespace lumikin
