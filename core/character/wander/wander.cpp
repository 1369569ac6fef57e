/*
 * Moves idle characters about the desktop, one tick per period. Each tick drops states of closed
 * windows, refreshes the shared window frames when needed, visits every character and then records
 * where the wandering ones stand. table_ holds a state only for characters that are walking or
 * still coming to rest. visit creates, steps and erases those states, leaving the movement itself
 * to wander_step.
 */
#include "wander.h"

#include "character/keep_on_top/fullscreen.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement/dragging/dragging.h"
#include "placement/windows/windows.h"
#include "random.h"
#include "wander_step.h"

#include <algorithm>
#include <set>
#include <thread>

namespace lumikin {

Wanderer::Wanderer(CharacterHost& host, WallClock wall_clock)
    : host_(host), wall_clock_(std::move(wall_clock)), reference_(host.process.now()),
      windows_seen_(host.desktop.sees_every_window()) {}

void Wanderer::tick() {
    const Instant now = host_.process.now();
    // After a stall or a sleep the elapsed time is capped at MAX_TICK_SECONDS, so a character does
    // not leap across the screen.
    const double dt = std::clamp(std::chrono::duration<double>(now - reference_).count(), 0.0, MAX_TICK_SECONDS);
    reference_ = now;

    std::vector<std::string> labels = host_.windows.window_labels();
    std::erase_if(labels, [](const std::string& l) { return !is_character_label(l); });
    const std::set<std::string> open(labels.begin(), labels.end());
    // A window that closes loses its state, so one opened later under the same label starts anew.
    std::erase_if(table_, [&](const auto& entry) { return !open.contains(entry.first); });

    bool needs_frames = false, may_wander = false;
    for (const auto& label : labels) {
        const FennConfig cfg = config_for(host_.state, label);
        needs_frames |= cfg.wander && cfg.wander_on_windows && windows_seen_;
        may_wander |= cfg.wander && cfg.wander_minutes != 0;
    }
    refresh_frames(needs_frames, now);
    // Only asked for while someone may walk: nothing else here cares about the foreground.
    const std::optional<Rect> fullscreen =
        may_wander || !table_.empty() ? fullscreen_monitor(host_, host_.desktop.foreground_window()) : std::nullopt;
    for (const auto& label : labels) visit(label, dt, now, fullscreen);
    // Runs after the visits so that the recorded places include this tick's movement.
    keep_places(now);
}

void Wanderer::keep_places(Instant now) {
    Places places;
    for (const auto& entry : table_)
        if (const auto r = host_.windows.window_rect(entry.first)) places[entry.first] = Position{r->x, r->y};
    host_.state.wander_places.keep(places, now);
}

void Wanderer::refresh_frames(bool needed, Instant now) {
    if (!needed) {
        // Forgetting the time along with the frames makes the next need fetch at once instead of
        // waiting out FRAMES_REFRESH with an empty list.
        frames_.clear();
        frames_at_.reset();
        return;
    }
    if (frames_at_ && now - *frames_at_ < FRAMES_REFRESH) return;
    frames_ = host_.desktop.window_frames();
    frames_at_ = now;
}

void Wanderer::visit(const std::string& label, double dt, Instant now, const std::optional<Rect>& fullscreen) {
    const FennConfig cfg = config_for(host_.state, label);
    // While the user drags the window its state is dropped, so wandering does not move it; a later
    // walk starts from where it was put down.
    if (drag_offset_of(host_.state, label)) {
        table_.erase(label);
        return;
    }
    if (take_placed_anew(host_.state, label)) table_.erase(label);
    const auto idle = host_.process.activity.idle_time(label, host_.process.program_start, now);
    bool active = cfg.wander_minutes != 0 && cfg.wander && idle >= std::chrono::minutes(cfg.wander_minutes) &&
                  host_.process.open_menu_count.load() == 0;
    auto it = table_.find(label);
    // An inactive character that has a state goes on, because it may have stopped in mid-movement
    // and still has to come to rest.
    if (!active && it == table_.end()) return;

    const auto window = host_.windows.window_rect(label);
    const auto work = host_.windows.work_area(label);
    if (!window || !work) return;
    // This turns off walking on the covered monitor only; characters on other monitors carry on.
    if (fullscreen && on_monitor(*window, *fullscreen)) active = false;
    if (!active && it == table_.end()) return;

    WanderContext c;
    c.window = *window;
    c.work = *work;
    c.s = scale_or_one(host_, label);
    c.f = foot_ratio_of(host_.state, label);
    // Where windows may hide behind ones the program cannot see, a window's top is no ledge the user
    // could see: the character keeps to the floor, and one found above it comes down.
    c.on_windows = cfg.wander_on_windows || !windows_seen_;
    if (cfg.wander_on_windows && windows_seen_ && !frames_.empty()) c.ledges = build_ledges(frames_, c.work, c.s);
    if (it == table_.end()) it = table_.emplace(label, create_wander_state(c, wander_seed(wall_clock_(), label))).first;

    WanderState& st = it->second;
    if (active) {
        // Moving again re-arms the save, so the next stop is remembered.
        st.stop_saved = false;
        wander_step(host_.windows, label, st, c, dt, true);
        return;
    }
    wander_step(host_.windows, label, st, c, dt, false);
    const bool standing = st.support == Support::OnFloor || st.support == Support::OnLedge;
    // The position is saved once per stop, not on every tick, and only when the character stands
    // on the floor or a ledge.
    if (!st.stop_saved && standing) {
        st.stop_saved = true;
        remember_position(host_, label);
    }
    // On the floor it is at rest and needs no state. On a ledge the state stays, so later ticks
    // keep stepping it against the current ledges. `st` refers into the erased entry and must not
    // be used after this.
    if (st.support == Support::OnFloor) table_.erase(it);
}

// Never returns, so it needs a thread of its own, and `host` must live as long as that thread
// runs.
void wander_loop(CharacterHost& host) {
    Wanderer wanderer(host, [] { return std::chrono::system_clock::now(); });
    for (;;) {
        std::this_thread::sleep_for(WANDER_PERIOD);
        wanderer.tick();
    }
}

} // namespace lumikin
