#pragma once
// Whether a window's page has stopped answering: it is sent events (the pointer among them) and
// hears each one once its script has run it. A page that leaves one unheard for a second is
// silent (its renderer stopped or busy); the window then takes clicks itself instead of passing
// them through on the page's last word, and gives them back when the page answers again.
#include "../process_wide.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>

namespace lumikin {

inline constexpr std::chrono::milliseconds PAGE_SILENCE_LIMIT{1000};

class PageSilence {
public:
    // An event went to the page; answered() takes the number it gives.
    std::uint64_t sent(Instant now);
    // The page ran the event `ticket` and, as it runs them in order, every earlier one.
    void answered(std::uint64_t ticket);
    // A new page (a reload, a lost renderer): what the old one was sent is no longer waited for.
    void forget();
    bool waiting() const { return !unanswered_.empty(); }
    bool silent(Instant now) const;

private:
    std::uint64_t next_ = 0;
    std::deque<std::pair<std::uint64_t, Instant>> unanswered_; // oldest first
};

} // namespace lumikin
