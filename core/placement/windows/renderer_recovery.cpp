/*
 * Counts page losses per window and turns each into a reload, an exit or nothing. renderer_lost
 * first releases the mouse, the pointer state and the drag, whatever the answer will be, then acts
 * on it. Once one window has used up its losses, ending_ stays set and later losses, of other
 * windows too, ask for no reload or second exit.
 */
#include "renderer_recovery.h"

#include "ground/exit_status.h"
#include "ground/state/fenn_runtime.h"

namespace lumikin {

RendererLosses::Answer RendererLosses::lost(const std::string& label, Instant now) {
    if (ending_) return {Answer::Then::already_ending};
    const int count = recent_.try_emplace(label, RENDERER_LOSS_WINDOW).first->second.note(now);
    if (count > RENDERER_LOSSES_TOLERATED) {
        ending_ = true;
        return {Answer::Then::end_program};
    }
    // The first loss waits 500 ms and the second 1000 ms; the shift needs a count of at least 1.
    return {Answer::Then::reload, RENDERER_RELOAD_WAIT * (1 << (count - 1))};
}

void renderer_lost(PlacementHost& host, const std::string& label, RendererLosses& losses,
                   std::function<void()> reload) {
    (void)host.windows.set_ignore_mouse(label, true);
    host.touch_activity(label, false);
    take_drag_offset(host.state, label); // a drag in progress ends with its page
    const auto answer = losses.lost(label, host.process.now());
    switch (answer.then) {
    case RendererLosses::Answer::Then::reload: host.windows.call_later(label, answer.wait, std::move(reload)); break;
    case RendererLosses::Answer::Then::end_program:
        host.diagnostics.diagnostic("캐릭터를 그리는 화면이 1분 안에 세 번 멈춰 종료합니다");
        host.program.exit_app(EXIT_STATUS_RENDERER_GAVE_UP);
        break;
    case RendererLosses::Answer::Then::already_ending: break;
    }
}

} // namespace lumikin
