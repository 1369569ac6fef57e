/*
 * Keeps unanswered events oldest first with their sending times, so the front entry alone decides
 * whether the page is silent.
 */
#include "page_silence.h"

namespace lumikin {

std::uint64_t PageSilence::sent(Instant now) {
    unanswered_.emplace_back(++next_, now);
    return next_;
}

void PageSilence::answered(std::uint64_t ticket) {
    while (!unanswered_.empty() && unanswered_.front().first <= ticket) unanswered_.pop_front();
}

// Numbering goes on from next_, so a late answer to an old event clears no newer one.
void PageSilence::forget() { unanswered_.clear(); }

bool PageSilence::silent(Instant now) const {
    return !unanswered_.empty() && now - unanswered_.front().second >= PAGE_SILENCE_LIMIT;
}

} // namespace lumikin
