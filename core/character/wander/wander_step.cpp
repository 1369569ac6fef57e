/*
 * Turns one tick of time into one new window position for a wandering character.
 * create_wander_state picks what holds the character up at first; wander_step then flies it, moves
 * or pauses it along its surface, or drops it when its ledge is no longer found. Climbs and hops
 * down begin at the end of a walk, and a landing goes into a pause. The state carries over between
 * ticks, while the context has to describe the desktop as it is now, because grounded steps take
 * their y from it.
 */
#include "wander_step.h"

#include "placement/windows/placement.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumikin {
namespace {

constexpr double WALK_SPEED = 70;    // × s pixels a second
constexpr double AIR_SPEED = 1600;   // × s pixels a second, added to each move's base time
constexpr double MAX_AIR_TIME = 2.0; // seconds
// Seconds; a move of no height at all still takes its base time.
constexpr double FALL_BASE = 0.45, HOP_UP_BASE = 0.7, HOP_DOWN_BASE = 0.55;
constexpr double HOP_UP_ARC = 0.15, HOP_DOWN_ARC = 0.04; // × window height
constexpr double END_INSET = 24;                         // × s: the centre stays this far inside a ledge's ends
constexpr double MIN_WALK = 120;                         // × s: the shortest walk worth taking
constexpr double NO_ROOM_PAUSE = 9;
constexpr int WALK_DRAWS = 8;
constexpr double CLIMB_CHANCE = 0.5, HOP_DOWN_CHANCE = 0.4;
constexpr double MIN_CLIMB = 40;      // × s above the floor
constexpr double MAX_OVERHANG = 0.3;  // × h above the work area while standing on a ledge
constexpr double RIDE_TOLERANCE = 10; // × s: how far a ledge may move between ticks and still be the same
constexpr double HOP_DOWN_DROP = 40;  // × s: the least drop to a lower ledge

struct Place {
    int32_t x, y;
};

// The sum is made in 64 bits so that a far-off x cannot overflow before it is saturated.
int32_t centre_x(const Rect& r) { return saturate_i32(int64_t(r.x) + r.width / 2); }

bool in_air(Support s) { return s == Support::ToFloor || s == Support::ToLedge; }

void start_air_move(WanderState& st, Support to, double start, double end, double base, double arc, double s) {
    st.support = to;
    st.vertical = {start, end, 0, std::min(std::abs(end - start) / (AIR_SPEED * s) + base, MAX_AIR_TIME), arc};
}

Place fly(WanderState& st, const WanderContext& c, double dt) {
    Vertical& v = st.vertical;
    const double t = v.elapsed + dt;
    const double u = v.duration > 0 ? std::clamp(t / v.duration, 0.0, 1.0) : 1.0;
    // y grows downwards, so the negative sine lifts the path. From 900 to 500 with an arc of 60,
    // halfway gives 700 - 60 = 640. At u = 1 the bump is gone and y is end_y.
    const double y = v.start_y + (v.end_y - v.start_y) * u * u * (3 - 2 * u) + v.arc * std::sin(-std::numbers::pi * u);
    if (t >= v.duration) {
        st.support = st.support == Support::ToLedge ? Support::OnLedge : Support::OnFloor;
        st.motion = Pause{1.5 + 2 * next_random(st.rng)};
    } else {
        v.elapsed = t;
    }
    // Moves through the air are purely vertical, so the window keeps its current x.
    return {c.window.x, round_i32(y)};
}

// Right after arriving at the end of a walk on a surface.
void arrival_choice(WanderState& st, const WanderContext& c) {
    const double s = c.s, h = c.window.height, w = c.window.width;
    const int32_t cx = centre_x(c.window);
    if (st.pending_climb) {
        const Ledge p = *st.pending_climb;
        st.pending_climb.reset();
        // The ledge is looked up again because the walk took many ticks and sideways may have
        // clamped its target short of the ledge. If it is gone, the climb is dropped and the pause
        // set by sideways stands.
        if (find_ledge(c.ledges, cx, p.y, trunc_i32(RIDE_TOLERANCE * s))) {
            st.ledge = p;
            start_air_move(st, Support::ToLedge, c.window.y, stand_y(p.y, c.window.height, c.f), HOP_UP_BASE,
                           HOP_UP_ARC * h, s);
        }
        return;
    }
    if (!c.on_windows) return;
    const double r = next_random(st.rng);
    if (st.support == Support::OnFloor && r < CLIMB_CHANCE) {
        std::vector<Ledge> candidates;
        for (const Ledge& l : c.ledges) {
            // A ledge qualifies when it is high enough above the floor and the window standing on
            // it would not stick out too far over the top. At s = 1 with the floor at 1040, a
            // ledge at 1010 is only 30 up and is skipped; a window 400 high may overhang by 120.
            if (double(c.work.bottom()) - l.y >= MIN_CLIMB * s &&
                stand_y(l.y, c.window.height, c.f) >= int64_t(c.work.y) - trunc_i32(MAX_OVERHANG * h))
                candidates.push_back(l);
        }
        if (candidates.empty()) return;
        const double n = double(candidates.size());
        // With three candidates a draw of 0.5 gives floor(1.5) = 1, the second one. The min keeps
        // the index in range should the product reach n.
        const Ledge l = candidates[size_t(std::min(n - 1, std::floor(n * next_random(st.rng))))];
        st.pending_climb = l;
        const double inset = END_INSET * s;
        // Brings the centre to the nearest point inside the ledge's insets, then converts it to a
        // left edge. For a ledge from 100 to 500, a centre at 800 and a width of 200 at s = 1,
        // that is 476 - 100 = 376. This walk replaces the pause sideways has just set.
        st.motion = Walk{std::min(l.right - inset, std::max(l.left + inset, double(cx))) - 0.5 * w};
    } else if (st.support == Support::OnLedge && r < HOP_DOWN_CHANCE) {
        std::vector<Ledge> lower;
        for (const Ledge& l : c.ledges)
            if (int64_t(l.y) > int64_t(st.ledge.y) + trunc_i32(HOP_DOWN_DROP * s) && l.spans(cx)) lower.push_back(l);
        const double n = double(lower.size());
        // The floor and each lower ledge are equally likely: 0 is the floor, k is lower[k - 1].
        // With two ledges a draw of 0.5 gives floor(1.5) = 1, the first ledge; with none the
        // result is 0.
        const size_t k = size_t(std::min(n, std::floor((n + 1) * next_random(st.rng))));
        double end;
        Support to;
        if (k == 0) {
            to = Support::ToFloor;
            end = floor_y(c.work, c.window.height, c.f);
        } else {
            to = Support::ToLedge;
            st.ledge = lower[k - 1];
            end = stand_y(st.ledge.y, c.window.height, c.f);
        }
        start_air_move(st, to, c.window.y, end, HOP_DOWN_BASE, HOP_DOWN_ARC * h, s);
    }
}

// Walking and pausing along a surface whose window x range is [lo, hi], standing at y.
Place sideways(WanderState& st, const WanderContext& c, double dt, double lo, double hi, int32_t y, bool& walking) {
    const double s = c.s;
    // A surface too narrow for the window would give hi below lo, which std::clamp does not allow;
    // the range then shrinks to the single point lo.
    hi = std::max(lo, hi);
    st.x = std::clamp(st.x, lo, hi);
    if (auto* walk = std::get_if<Walk>(&st.motion)) {
        // The surface can move or shrink during a walk, so the old target is fitted to the present
        // range.
        walk->target_x = std::clamp(walk->target_x, lo, hi);
        const double target = walk->target_x;
        st.facing = target - st.x >= 0 ? 1 : -1;
        // At s = 1 a tick of 0.04 seconds is 2.8 pixels. st.x keeps the fraction; rounding happens
        // only in the returned place.
        const double step = dt * WALK_SPEED * s;
        if (step < std::abs(target - st.x)) {
            st.x += st.facing * step;
            walking = true;
        } else {
            st.x = target;
            // Set before arrival_choice, which may overwrite it with a walk to a ledge and
            // otherwise leaves it as the rest after this walk.
            st.motion = Pause{3 + 6 * next_random(st.rng)};
            arrival_choice(st, c);
        }
    } else {
        double& left = std::get<Pause>(st.motion).seconds_left;
        if (left > dt) {
            // Neither side has room for the shortest walk: in a range of 0 to 200 at s = 1,
            // standing at 100 leaves 100 each way.
            left -= dt;
        } else if (!(hi - st.x >= MIN_WALK * s || st.x - lo >= MIN_WALK * s)) {
            st.motion = Pause{NO_ROOM_PAUSE};
        } else {
            std::optional<double> chosen;
            for (int i = 0; i < WALK_DRAWS && !chosen; ++i) {
                const double candidate = lo + next_random(st.rng) * (hi - lo);
                if (std::abs(candidate - st.x) >= MIN_WALK * s) chosen = candidate;
            }
            // When all draws land too close, the farther end is taken; the check above has made
            // sure that it is at least MIN_WALK × s away.
            st.motion = Walk{chosen.value_or(st.x - lo > hi - st.x ? lo : hi)};
        }
    }
    return {round_i32(st.x), y};
}

void apply_and_report(CharacterWindows& windows, const std::string& label, WanderState& st, const WanderContext& c,
                      Place place, bool walking) {
    // A window that did not move is moved again by the next step.
    if (place.x != c.window.x || place.y != c.window.y) (void)windows.move_window(label, place.x, place.y);
    const int8_t hop = in_air(st.support) ? (st.vertical.start_y > st.vertical.end_y ? 1 : -1) : 0;
    // sent_facing starts at 0 while facing is 1 or -1, so the first step of a new state always
    // reports.
    if (walking == st.sent_walking && st.facing == st.sent_facing && hop == st.sent_hop) return;
    st.sent_walking = walking;
    st.sent_facing = st.facing;
    st.sent_hop = hop;
    windows.emit_event(label, "wander",
                       {{"walking", walking},
                        {"dir", st.facing},
                        {"hop", hop > 0   ? nlohmann::json("up")
                                : hop < 0 ? nlohmann::json("down")
                                          : nullptr}});
}

} // namespace

WanderState create_wander_state(const WanderContext& c, uint64_t seed) {
    WanderState st;
    st.x = c.window.x;
    // Setting the lowest bit keeps the generator's state from starting at zero; seeds 4 and 5
    // therefore give the same sequence.
    st.rng = seed | 1;
    const int32_t feet = feet_y(c.window.y, c.window.height, c.f);
    const double d = std::abs(double(feet) - c.work.bottom());
    // Without trusted windows the character counts as on the floor at whatever height it stands,
    // and floor steps keep that y.
    if (!c.on_windows || d <= trunc_i32(FLOOR_SLACK_LOGICAL * c.s)) {
        st.support = Support::OnFloor;
    } else if (auto l = find_ledge(c.ledges, centre_x(c.window), feet, trunc_i32(RIDE_TOLERANCE * c.s))) {
        st.support = Support::OnLedge;
        st.ledge = *l;
    } else {
        start_air_move(st, Support::ToFloor, c.window.y, floor_y(c.work, c.window.height, c.f), FALL_BASE, 0, c.s);
    }
    return st;
}

void wander_step(CharacterWindows& windows, const std::string& label, WanderState& st, const WanderContext& c,
                 double dt, bool active) {
    const double s = c.s, w = c.window.width;
    Place place{c.window.x, c.window.y};
    bool walking = false;
    if (in_air(st.support)) {
        place = fly(st, c, dt);
    } else if (st.support == Support::OnLedge) {
        // The search starts from the y found in the last tick, so at s = 1 a window dragged 6
        // pixels a tick is followed all the way, although the total soon passes the tolerance of
        // 10.
        const auto l = find_ledge(c.ledges, centre_x(c.window), st.ledge.y, trunc_i32(RIDE_TOLERANCE * s));
        if (!l) {
            start_air_move(st, Support::ToFloor, c.window.y, floor_y(c.work, c.window.height, c.f), FALL_BASE, 0, s);
        } else {
            st.ledge = *l;
            const int32_t y = stand_y(l->y, c.window.height, c.f);
            // An inactive character still rides its ledge up and down, but its pause or walk
            // stands still.
            if (!active) place = {c.window.x, y};
            else
                place = sideways(st, c, dt, l->left + END_INSET * s - 0.5 * w, l->right - END_INSET * s - 0.5 * w, y,
                                 walking);
        }
    } else if (active) {
        place = sideways(st, c, dt, c.work.x, double(c.work.x) + c.work.width - w, c.window.y, walking);
    }
    apply_and_report(windows, label, st, c, place, walking);
}

} // namespace lumikin
