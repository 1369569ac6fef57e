#pragma once
// What a character window does when the process drawing its page ends under it: it lets clicks
// through at once, comes back after a short wait, and after three losses within a minute stays
// down (its settings kept) with one diagnostic line.
#include "ground/host/host.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr int RENDERER_LOSSES_TOLERATED = 2;
inline constexpr std::chrono::seconds RENDERER_LOSS_WINDOW{60};
inline constexpr std::chrono::milliseconds RENDERER_RELOAD_WAIT{500};

// One per window: the losses of its page within the last minute.
class RendererLosses {
public:
    // The wait before the page loads again, or nothing when the window is to stay down. The
    // wait doubles with each loss still within the minute.
    std::optional<std::chrono::milliseconds> lost(Instant now);

private:
    std::deque<Instant> recent_;
};

// Makes the window click-through and frees what its page held (pointer over it, a drag); answers
// the wait before reloading, or nothing after writing the diagnostic line.
std::optional<std::chrono::milliseconds> renderer_lost(Host& host, const std::string& label, RendererLosses& losses);

} // namespace lumikin
