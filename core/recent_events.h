#pragma once
// How often something happened lately: the instants of the last ones within a span of time.
#include "process_wide.h"

#include <deque>

namespace lumikin {

class RecentEvents {
public:
    explicit RecentEvents(Clock::duration span) : span_(span) {}

    // Notes one at `now` and answers how many lie within the span before it, this one included.
    int note(Instant now) {
        while (!at_.empty() && now - at_.front() >= span_) at_.pop_front();
        at_.push_back(now);
        return int(at_.size());
    }

private:
    Clock::duration span_;
    std::deque<Instant> at_;
};

} // namespace lumikin
