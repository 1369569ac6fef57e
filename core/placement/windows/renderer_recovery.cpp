#include "renderer_recovery.h"

#include "ground/state/fenn_runtime.h"

namespace lumikin {

std::optional<std::chrono::milliseconds> RendererLosses::lost(Instant now) {
    while (!recent_.empty() && now - recent_.front() >= RENDERER_LOSS_WINDOW) recent_.pop_front();
    recent_.push_back(now);
    if (int(recent_.size()) > RENDERER_LOSSES_TOLERATED) return std::nullopt;
    return RENDERER_RELOAD_WAIT * (1 << (recent_.size() - 1));
}

std::optional<std::chrono::milliseconds> renderer_lost(Host& host, const std::string& label, RendererLosses& losses) {
    (void)host.shell.set_ignore_mouse(label, true);
    host.touch_activity(label, false);
    take_drag_offset(host.state, label); // a drag in progress ends with its page
    const auto wait = losses.lost(host.process.now());
    if (!wait)
        host.shell.diagnostic("캐릭터 " + label +
                              "의 화면이 1분 안에 세 번 멈춰 다시 띄우지 않습니다. 설정은 그대로 남아 있습니다");
    return wait;
}

} // namespace lumikin
