/*
 * Reruns run_child until it fails, ends without a crash, or crashes too often. A crash after the
 * desktop has gone returns before it is recorded or counted.
 */
#include "watch.h"

#include "../path_text.h"
#include "../recent_events.h"

namespace lumikin {

Result<ChildEnd> watch(const Watch& w) {
    RecentEvents crashes(CRASH_SPAN);
    for (;;) {
        Result<ChildEnd> end = w.run_child();
        if (!end || !is_crash(end.value())) return end;
        if (w.desktop_gone()) {
            w.diagnostic(DESKTOP_GONE_TEXT);
            return end;
        }
        if (auto recorded = record_crash(w.files, crash_line(w.wall_clock(), w.version, end.value())); !recorded)
            w.diagnostic("충돌 기록을 남길 수 없습니다: " + recorded.error());
        // Crashes at minutes 0, 4 and 9 make the third note answer 3 and end the loop; at 0, 4 and
        // 10 the first has aged out and it answers 2.
        if (crashes.note(w.now()) >= CRASHES_BEFORE_GIVING_UP) {
            if (auto left = leave_crash_notice(w.files); !left)
                w.diagnostic("충돌 알림을 남길 수 없습니다: " + left.error());
            w.diagnostic("Lumikin이 10분 안에 세 번 예기치 않게 종료되어 다시 시작하지 않습니다. 기록: " +
                         text_from_path(w.files.log()));
            return end;
        }
        w.diagnostic("Lumikin이 예기치 않게 종료되어 다시 시작합니다 (" + describe(end.value()) + ")");
    }
}

} // namespace lumikin
