#pragma once
// Switches the crash stress benchmark (tools/bench/stress.mjs) sets to turn one suspect of the
// drawing thread's crashes off at a time. Each is read once and only when set; unset, nothing changes.

namespace lumikin {

struct StressSwitches {
    bool no_moves = false;   // LUMIKIN_STRESS_NO_MOVES: the program never moves its windows
    bool no_raise = false;   // LUMIKIN_STRESS_NO_RAISE: keeping on top never raises a window
    bool no_opacity = false; // LUMIKIN_STRESS_NO_OPACITY: windows are opaque from the start, no reveal
    bool plain_read = false; // LUMIKIN_STRESS_PLAIN_READ: the hit test reads its pixel without a fence
};

const StressSwitches& stress_switches();

} // namespace lumikin
