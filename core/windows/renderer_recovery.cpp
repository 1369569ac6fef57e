/*
 * Decides what follows when a window loses its renderer. renderer_lost first settles the window's
 * mouse, activity and drag state, then acts on the answer of RendererLosses. Losses are counted
 * per label, but ending is shared: once one label ends the program, a loss of any label changes
 * nothing more.
 */
#include "renderer_recovery.h"

#include "../dragging/dragging.h"
#include "../exit_status.h"

namespace lumikin {

RendererLosses::Answer RendererLosses::lost(const std::string& label, Instant now) {
    if (ending_) return {Answer::Then::already_ending};
    // try_emplace makes a counter only for a new label; a known one keeps its history.
    const int count = recent_.try_emplace(label, RENDERER_LOSS_WINDOW).first->second.note(now);
    if (count > RENDERER_LOSSES_TOLERATED) {
        ending_ = true;
        return {Answer::Then::end_program};
    }
    // The wait doubles with each loss still in the window: a count of 1 gives RENDERER_RELOAD_WAIT
    // itself, 2 gives twice that.
    return {Answer::Then::reload, RENDERER_RELOAD_WAIT * (1 << (count - 1))};
}

void renderer_lost(Host& host, const std::string& label, RendererLosses& losses, std::function<void()> reload) {
    (void)host.shell.set_ignore_mouse(label, true);
    host.touch_activity(label, false);
    drop_drag_on_focus_loss(host, label);
    const auto answer = losses.lost(label, host.process.now());
    switch (answer.then) {
    case RendererLosses::Answer::Then::reload: host.shell.call_later(label, answer.wait, std::move(reload)); break;
    case RendererLosses::Answer::Then::end_program:
        host.shell.diagnostic("캐릭터를 그리는 화면이 1분 안에 세 번 멈춰 종료합니다");
        host.shell.exit_app(EXIT_STATUS_RENDERER_GAVE_UP);
        break;
    case RendererLosses::Answer::Then::already_ending: break;
    }
}

} // namespace lumikin
