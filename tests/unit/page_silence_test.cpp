/*
 * Checks when PageSilence calls a page silent: once the oldest unanswered event has waited a full
 * second. Each case replays timed steps on a fresh object and asks after each one. The times are
 * made up from the steps, so no test waits on a real clock.
 */
#include "windows/page_silence.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumikin {
namespace {

using namespace std::chrono_literals;

// Steps at given times (ms): send an event, answer a ticket, or forget the page; after each,
// whether the page counts as silent at that moment.
struct Step {
    int at_ms;
    enum { Send, Answer, Forget, Look } what;
    // Tickets count from 1 in the order of sending, so 2 means the case's second Send.
    std::uint64_t ticket = 0; // for Answer
    bool silent;
};

TEST(PageSilence, APageIsSilentOnceAnEventGoesUnheardForASecond) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Forgetting a page does not restart the ticket count. In the last case the event sent at 200
    // ms has ticket 2, so the late answer to ticket 1 leaves it waiting and the page is silent at
    // 1200.
    const Case cases[] = {
        {"answered at once", {{0, Step::Send, 0, false}, {10, Step::Answer, 1, false}, {5000, Step::Look, 0, false}}},
        {"unheard for 999 ms, then for a second",
         {{0, Step::Send, 0, false}, {999, Step::Look, 0, false}, {1000, Step::Look, 0, true}}},
        {"the oldest unheard event counts, not the newest",
         {{0, Step::Send, 0, false}, {600, Step::Send, 0, false}, {1000, Step::Look, 0, true}}},
        {"an answer takes every earlier event with it",
         {{0, Step::Send, 0, false},
          {500, Step::Send, 0, false},
          {1500, Step::Look, 0, true},
          {1600, Step::Answer, 2, false}}},
        {"answering the first leaves the second waiting",
         {{0, Step::Send, 0, false},
          {500, Step::Send, 0, false},
          {600, Step::Answer, 1, false},
          {1499, Step::Look, 0, false},
          {1500, Step::Look, 0, true}}},
        {"a new page is not held to the old one's events",
         {{0, Step::Send, 0, false}, {2000, Step::Look, 0, true}, {2000, Step::Forget, 0, false}}},
        {"a late answer from the old page does not answer the new one's",
         {{0, Step::Send, 0, false},
          {100, Step::Forget, 0, false},
          {200, Step::Send, 0, false},
          {300, Step::Answer, 1, false},
          {1200, Step::Look, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSilence silence;
        for (const Step& step : c.steps) {
            const Instant now = Instant{} + std::chrono::milliseconds(step.at_ms);
            switch (step.what) {
            // The returned value is dropped on purpose, as Answer steps name their tickets
            // themselves.
            case Step::Send: (void)silence.sent(now); break;
            case Step::Answer: silence.answered(step.ticket); break;
            case Step::Forget: silence.forget(); break;
            case Step::Look: break;
            }
            // Asked after the step took effect and at the step's own time; a Look step does
            // nothing but move the time on.
            EXPECT_EQ(silence.silent(now), step.silent) << "at " << step.at_ms << " ms";
        }
    }
}

} // namespace
} // namespace lumikin
