#pragma once
// What a character window does when the process drawing its page ends under it: it lets clicks
// through at once and comes back after a short wait. After three losses within a minute the
// program ends with one diagnostic line and an exit status of its own, for the watchdog to
// start it again whole.
#include "placement/host/placement_host.h"
#include "ground/recent_events.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr int RENDERER_LOSSES_TOLERATED = 2;
inline constexpr std::chrono::seconds RENDERER_LOSS_WINDOW{60};
inline constexpr std::chrono::milliseconds RENDERER_RELOAD_WAIT{500};

// The losses of every window whose page the one renderer drew, each window counted on its own.
class RendererLosses {
public:
    struct Answer {
        enum class Then { reload, end_program, already_ending } then;
        std::chrono::milliseconds wait{}; // before reloading: doubles with each loss within the minute
    };
    Answer lost(const std::string& label, Instant now);

private:
    std::map<std::string, RecentEvents> recent_;
    bool ending_ = false;
};

// Makes the window click-through and frees what its page held (pointer over it, a drag), then
// has `reload` run after the wait, or ends the program.
void renderer_lost(PlacementHost& host, const std::string& label, RendererLosses& losses, std::function<void()> reload);

} // namespace lumikin
