#pragma once
// Character layer: stands on placement and the ground.
// The wander thread: every 40 ms each character left alone long enough walks, pauses, hops
// between the floor and window tops, and falls when its ledge goes away.
#include "character/host/character_host.h"
#include "wander_state.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

inline constexpr std::chrono::milliseconds WANDER_PERIOD{40};
inline constexpr std::chrono::milliseconds FRAMES_REFRESH{500};
inline constexpr double MAX_TICK_SECONDS = 0.25;

// Owns the wander table and the cached frame list; used by one thread only.
class Wanderer {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    // The first tick's dt counts from now (the host's clock); the wall clock seeds new states.
    Wanderer(CharacterHost& host, WallClock wall_clock);

    void tick();
    const std::map<std::string, WanderState>& states() const { return table_; }

private:
    void refresh_frames(bool needed, Instant now);
    void visit(const std::string& label, double dt, Instant now, const std::optional<Rect>& fullscreen);
    // Keeps where the wanderers stand for a start after a crash.
    void keep_places(Instant now);

    CharacterHost& host_;
    WallClock wall_clock_;
    Instant reference_;
    bool windows_seen_; // the desktop shows every window: ledges can be trusted
    std::map<std::string, WanderState> table_;
    std::vector<FrameRect> frames_;
    std::optional<Instant> frames_at_; // none: stale, read again when next needed
};

// Body of the wander thread, started once during setup after the program-start instant.
[[noreturn]] void wander_loop(CharacterHost& host);

} // namespace lumikin
