#pragma once
// One wandering character: what it does along its surface, what holds it up, what the page
// was last told.
#include "ground/geometry.h"
#include "placement/ledges/ledges.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace lumikin {

struct Pause {
    double seconds_left = 0;
};
struct Walk {
    double target_x = 0;
};
using Motion = std::variant<Pause, Walk>;

// In the air towards the floor or a ledge, or standing on one.
enum class Support : uint8_t { ToFloor = 0, ToLedge = 1, OnFloor = 2, OnLedge = 3 };

// A move through the air: smoothstep from start to end with an upward bump of `arc` midway.
struct Vertical {
    double start_y = 0, end_y = 0, elapsed = 0, duration = 0, arc = 0;
};

struct WanderState {
    Motion motion = Pause{0.6};
    double x = 0; // the window's left edge; fractions add up while walking
    uint64_t rng = 1;
    int8_t facing = 1;
    std::optional<Ledge> pending_climb;
    Support support = Support::OnFloor;
    Ledge ledge;       // stood on (OnLedge) or the destination (ToLedge)
    Vertical vertical; // ToFloor and ToLedge
    bool sent_walking = false;
    int8_t sent_facing = 0, sent_hop = 0;
    bool stop_saved = false; // the position was remembered since wandering last stopped
};

// What one step of one character sees of the desktop in this tick.
struct WanderContext {
    std::vector<Ledge> ledges;
    Rect window; // outer position and size, physical pixels
    Rect work;   // work area of the window's monitor
    double s = 1.0;
    double f = 0;
    bool on_windows = false;
};

} // namespace lumikin
