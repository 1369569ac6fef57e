/*
 * Turns a run's many waits into one answer, its end, by measuring silence from a single instant
 * that each word renews.
 */
#include "heartbeat.h"

namespace lumikin {

Result<ChildEnd> wait_for_end(ChildRun& run, const std::function<Instant()>& now) {
    Instant last_word = now();
    for (;;) {
        const Clock::duration silence = now() - last_word;
        if (silence >= SILENCE_LIMIT) {
            Result<ChildEnd> end = run.kill();
            if (end) end.value().silent = true;
            return end;
        }
        // Only the rest of the limit is waited for: after 6 s of silence, at most 9 s more.
        const Result<ChildNews> news = run.wait(SILENCE_LIMIT - silence);
        if (!news) return Result<ChildEnd>::failure(news.error());
        if (news.value().kind == ChildNews::Kind::End) return news.value().end;
        if (news.value().kind == ChildNews::Kind::Word) last_word = now();
    }
}

} // namespace lumikin
