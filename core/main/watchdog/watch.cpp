/*
 * Loops over start, wait and verdict until a start or wait fails, an end is no crash, the desktop
 * is gone or the rule gives up. One rule serves the whole call, so its tallies span the restarts.
 */
#include "watch.h"

#include "ground/text/path_text.h"
#include "restart_rule.h"

namespace lumikin {

Result<ChildEnd> watch(const Watch& w) {
    RestartRule rule;
    for (bool after_crash = false;; after_crash = true) {
        const Instant started = w.now();
        Result<std::unique_ptr<ChildRun>> run = w.start_child(after_crash);
        if (!run) return Result<ChildEnd>::failure(run.error());
        Result<ChildEnd> end = wait_for_end(*run.value(), w.now);
        if (!end || !is_crash(end.value())) return end;
        // Asked before anything is recorded, so an end that came with the desktop's leaves no line
        // in the log and does not count towards a crash loop.
        if (w.desktop_gone()) {
            w.diagnostic(DESKTOP_GONE_TEXT);
            return end;
        }
        // A log that cannot be written is only reported; the restart goes on.
        if (auto recorded = record_crash(w.files, crash_line(w.wall_clock(), w.version, end.value())); !recorded)
            w.diagnostic("충돌 기록을 남길 수 없습니다: " + recorded.error());
        const RestartDecision next = rule.after_crash(started, w.now());
        if (next.give_up) {
            if (auto left = leave_crash_notice(w.files); !left)
                w.diagnostic("충돌 알림을 남길 수 없습니다: " + left.error());
            w.diagnostic(
                "Lumikin이 시작한 지 1분 안에 세 번 잇달아 예기치 않게 종료되어 다시 시작하지 않습니다. 기록: " +
                text_from_path(w.files.log()));
            return end;
        }
        w.diagnostic("Lumikin이 예기치 않게 종료되어 다시 시작합니다 (" + describe(end.value()) + ")");
        w.pause(next.pause);
    }
}

} // namespace lumikin
