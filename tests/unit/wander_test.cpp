/*
 * Drives wandering characters on a fake shell and a clock moved by hand, so minutes of idling,
 * walking and falling pass without real waiting. WanderTest and OnAWindow exercise a whole
 * Wanderer: settings go in through the host, tick moves the clock and then the characters, and the
 * outcome is read from window rectangles, wander states and the events sent to the page. StepTest
 * works one layer lower, calling create_wander_state and wander_step with a context it fills in
 * itself. Seeds are fixed, so the random choices repeat from run to run.
 */
#include "placement/dragging/dragging.h"
#include "fake_shell.h"
#include "ground/host/settings_access.h"
#include "placement/windows/placement.h"
#include "temp_dir.h"
#include "character/wander/random.h"
#include "character/wander/wander.h"
#include "character/wander/wander_step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
using testing::FakeShell;
using testing::TempDir;
using testing::TestHost;
using nlohmann::json;

// Without a hop the key is still there, holding JSON null. Events are compared as whole objects,
// so a missing or extra key fails a test just as a wrong value does.
json event(bool walking, int dir, json hop = nullptr) { return {{"walking", walking}, {"dir", dir}, {"hop", hop}}; }

TEST(WanderRandom, XorshiftAndTheSeedFollowTheirRecipes) {
    uint64_t state = 1;
    // 1 → 1 ^ 1<<13 = 0x2001; ^ >>7 = 0x2041; ^ <<17 = 0x40822041.
    const double r = next_random(state);
    EXPECT_EQ(state, 0x40822041u);
    // The upper 53 bits of the state, scaled by 2^-53, fit a double exactly and keep the result
    // below 1.
    EXPECT_EQ(r, double(0x40822041u >> 11) * 0x1p-53);
    // Zero maps to itself under shifts and exclusive ors, so a state that reached it would yield 0
    // from then on.
    for (int i = 0; i < 1000; ++i) {
        const double v = next_random(state);
        ASSERT_TRUE(v >= 0 && v < 1);
        ASSERT_NE(state, 0u);
    }
    const auto epoch = std::chrono::system_clock::time_point{};
    // The seed starts from the nanoseconds since 1970 and takes in the label one character at a
    // time, multiplying by 31. The last bit is then set, which rules out a zero seed. For 4 ns and
    // "a" that is 4 · 31 + 97 = 221, odd already; for "ab" before 1970 it is 128 · 31 + 98 = 4066,
    // made 4067.
    EXPECT_EQ(wander_seed(epoch + 5ns, ""), 5u);
    EXPECT_EQ(wander_seed(epoch + 4ns, "a"), (4u * 31 + 'a') | 1);
    EXPECT_EQ(wander_seed(epoch - 1s, "ab"), ((1u * 31 + 'a') * 31 + 'b') | 1); // before 1970 counts as 1
    EXPECT_NE(wander_seed(epoch + 1s, "fenn-1"), wander_seed(epoch + 1s, "fenn-2"));
}

// One character on a 1920 × 1040 work area, f = 0: a 300 × 400 window stands on the floor at y 640.
struct WanderTest : ::testing::Test {
    // The order of these members matters: the host's paths are built from dir, and the wanderer,
    // declared last, is destroyed before the host it was made with.
    TempDir dir;
    TestHost t{dir.path() / "config.json", {}, dir.path() / "wander-places"};
    std::unique_ptr<Wanderer> wanderer;

    void SetUp() override {
        // Idle time is measured from the program start, and since_start reads the same value, so
        // it is taken before a test moves the clock.
        t.process.take_program_start();
        add("fenn-1", {500, 640, 300, 400});
    }
    void add(const std::string& label, Rect rect, double scale = 1.0) { t.shell.add_window(label, rect, scale); }
    void settings(const std::string& label, bool wander, uint32_t minutes, bool on_windows) {
        update_config(t.host, label, [&](FennConfig& c) {
            c.wander = wander;
            c.wander_minutes = minutes;
            c.wander_on_windows = on_windows;
        });
    }
    Rect rect(const std::string& label = "fenn-1") { return t.shell.windows.at(label).rect; }
    // Null means the character has no wander state at all, which differs from one that stands in a
    // pause. The pointer leads into the wanderer's own map and a tick may drop the entry, so tests
    // ask again after ticking.
    const WanderState* state(const std::string& label = "fenn-1") {
        auto it = wanderer->states().find(label);
        return it == wanderer->states().end() ? nullptr : &it->second;
    }
    std::vector<json> events(const std::string& label = "fenn-1") {
        std::vector<json> out;
        for (const auto& e : t.shell.events)
            if (e.label == label && e.name == "wander") out.push_back(e.payload);
        return out;
    }
    void start() {
        // A constant wall clock makes the seed depend on the label alone: runs repeat exactly,
        // while two characters still choose differently.
        wanderer = std::make_unique<Wanderer>(t.host, [] { return std::chrono::system_clock::time_point{} + 12345s; });
    }
    void tick() {
        // The clock moves first, so the wanderer sees a step of 40 ms, 25 of them to the second.
        t.clock_now += 40ms;
        wanderer->tick();
    }
    // Ticks until the condition holds; false when it never did within the time.
    template <class F>
    bool run_until(std::chrono::milliseconds limit, F done) {
        // The condition is looked at after a tick, so at least one tick runs even if it held
        // beforehand. Ticks start while the clock is before the end, so a limit that is no
        // multiple of 40 ms is overrun by part of a tick: 500 ms would take 13 ticks, 520 ms.
        for (auto end = t.clock_now + limit; t.clock_now < end;) {
            tick();
            if (done()) return true;
        }
        return false;
    }
    void run_for(std::chrono::milliseconds time) {
        run_until(time, [] { return false; });
    }
    Instant since_start(std::chrono::milliseconds d) { return t.process.program_start + d; }
};

TEST_F(WanderTest, NeverWandersWithZeroMinutesOrWanderOff) {
    struct Case {
        bool wander;
        uint32_t minutes;
    };
    // Either setting alone has to be enough to keep it still: wandering off with a valid wait, and
    // wandering on with a wait of zero, which must not be read as "start at once".
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        settings("fenn-1", c.wander, c.minutes, true);
        start();
        run_for(200s);
        EXPECT_EQ(state(), nullptr) << c.wander << " " << c.minutes;
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(rect(), (Rect{500, 640, 300, 400}));
    }
}

TEST_F(WanderTest, StartsAMinuteAfterProgramStartWithOneMinuteAndFirstTellsThePageItStands) {
    settings("fenn-1", true, 1, false);
    start();
    ASSERT_TRUE(run_until(61s, [&] { return state() != nullptr; }));
    EXPECT_GE(t.clock_now, since_start(60s));
    // One minute is exactly 1500 ticks of 40 ms, so the state has to appear on the tick that
    // reaches 60 s and not on the one after.
    EXPECT_LT(t.clock_now, since_start(60s + 40ms));
    EXPECT_EQ(events(), (std::vector<json>{event(false, 1)}));
    // After the opening pause it sets off walking.
    ASSERT_TRUE(run_until(1s, [&] { return rect().x != 500; }));
    // The direction is drawn at random, so it is copied from the event itself; what is checked is
    // that it walks and that no hop is reported.
    EXPECT_EQ(events().back(), event(true, events().back()["dir"]));
    EXPECT_EQ(rect().y, 640);
}

TEST_F(WanderTest, ThePointerOverTheCharacterKeepsItsIdleTimeAtZero) {
    settings("fenn-1", true, 1, false);
    // True says the pointer is over the character. The idle time then stays at zero until the
    // matching false, so the minute runs from 120 s and the start cannot come before 180 s.
    t.host.touch_activity("fenn-1", true);
    start();
    run_for(120s);
    EXPECT_EQ(state(), nullptr);
    t.host.touch_activity("fenn-1", false); // the pointer left at 120 s
    ASSERT_TRUE(run_until(70s, [&] { return state() != nullptr; }));
    EXPECT_GE(t.clock_now, since_start(180s));
}

TEST_F(WanderTest, AnOpenMenuStopsWalkersAndTheTouchedOneWaitsItsMinutesAgain) {
    add("fenn-2", {1200, 640, 300, 400});
    settings("fenn-1", true, 1, false);
    settings("fenn-2", true, 1, false);
    start();
    // The first event of each is the standing one sent at the start, so two events mean that it
    // has gone on to do something.
    ASSERT_TRUE(run_until(70s, [&] { return events().size() >= 2 && events("fenn-2").size() >= 2; }));
    ASSERT_EQ(events().back()["walking"], true);

    const Instant touched = t.clock_now;
    // Opening a menu does two things here: it counts as activity for fenn-1 alone, and the open
    // count holds back both characters.
    t.host.touch_activity("fenn-1", false); // open_menu on fenn-1
    t.process.open_menu_count = 1;
    tick();
    EXPECT_EQ(events().back()["walking"], false);
    EXPECT_EQ(events("fenn-2").back()["walking"], false);
    const Rect one = rect("fenn-1"), two = rect("fenn-2");
    run_for(5s);
    EXPECT_EQ(rect("fenn-1"), one);
    EXPECT_EQ(rect("fenn-2"), two);
    // Stopped on the floor: the position was remembered and the state let go.
    EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{one.x, one.y}));
    EXPECT_EQ(state("fenn-1"), nullptr);

    t.process.open_menu_count = 0;
    // Nobody touched fenn-2, so its idle time went on counting while the menu was open, and it
    // sets off again within seconds. The wait of fenn-1 began anew at the touch.
    ASSERT_TRUE(run_until(20s, [&] { return rect("fenn-2") != two; }));
    EXPECT_EQ(state("fenn-1"), nullptr);
    ASSERT_TRUE(run_until(60s, [&] { return state("fenn-1") != nullptr; }));
    EXPECT_GE(t.clock_now - touched, 60s);
}

TEST_F(WanderTest, WhileItWalksItsPlaceIsKeptForAStartAfterACrashUntilItsStopIsSaved) {
    settings("fenn-1", true, 1, false);
    start();
    ASSERT_TRUE(run_until(70s, [&] { return !events().empty() && events().back()["walking"] == true; }));
    run_for(3s);
    // The file is read while the character is still on its way, as a start after a crash would
    // find it.
    const Places kept = read_wander_places(testing::read_text(dir.path() / "wander-places"));
    ASSERT_TRUE(kept.contains("fenn-1"));
    // Walking covers 70 px a second; the place is at most about a second old.
    EXPECT_LE(std::abs(kept.at("fenn-1").x - rect().x), 80);
    EXPECT_EQ(kept.at("fenn-1").y, rect().y);

    // The menu stops the walker, and its stop goes into the settings. From then on the settings
    // hold the place, so the kept one is dropped, and with no other character wandering the file
    // goes too.
    t.process.open_menu_count = 1;
    run_for(2s);
    EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{rect().x, rect().y}));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wander-places"));
}

TEST_F(WanderTest, AMoveThroughTheAirFinishesWhileAMenuIsOpen) {
    settings("fenn-1", true, 1, true);
    // The feet are at y 400 and the floor is at 1040, so it falls 640 px. At 1600 px a second plus
    // the base of 0.45 s that takes 0.85 s, well inside the three seconds allowed below.
    t.shell.windows.at("fenn-1").rect.y = 0; // left in mid-air: a new state falls
    start();
    ASSERT_TRUE(run_until(61s, [&] { return state() != nullptr; }));
    EXPECT_EQ(state()->support, Support::ToFloor);
    EXPECT_EQ(events().back(), event(false, 1, "down"));
    // A menu stops walking but not a move through the air, which would leave the character
    // hanging. Once it has landed it is found inactive, and its state is let go.
    t.process.open_menu_count = 1;
    ASSERT_TRUE(run_until(3s, [&] { return state() == nullptr; })); // landed, not active: let go
    EXPECT_EQ(rect().y, 640);
    EXPECT_EQ(events().back(), event(false, 1));
}

TEST_F(WanderTest, AHeldCharacterLosesItsStateAndStartsAgainFromTheDrop) {
    settings("fenn-1", true, 1, false);
    start();
    ASSERT_TRUE(run_until(70s, [&] { return rect().x != 500; }));
    t.shell.cursor = PointF{double(rect().x) + 100, 800};
    drag_start(t.host, "fenn-1");
    const Instant grabbed = t.clock_now;
    // From the grab until the next start the page is told nothing about wandering, so this count
    // has to stay the same.
    const size_t sent = events().size();
    // This tick falls while the character is held, and that is what takes its state away.
    tick();
    EXPECT_EQ(state(), nullptr);
    t.shell.cursor = PointF{300, 300};
    drag_move(t.host, "fenn-1");
    drag_end(t.host, "fenn-1");
    const Rect dropped = rect();
    run_for(30s);
    EXPECT_EQ(state(), nullptr);
    EXPECT_EQ(rect(), dropped);
    EXPECT_EQ(events().size(), sent);
    ASSERT_TRUE(run_until(31s, [&] { return state() != nullptr; }));
    // The wait is counted from the drag and not from the start of the program, which is more than
    // a minute back by now.
    EXPECT_GE(t.clock_now - grabbed, 60s);
    EXPECT_EQ(state()->x, dropped.x);
    EXPECT_EQ(state()->support, Support::OnFloor); // ledges off: it walks at the height it was left
}

TEST_F(WanderTest, AWalkerPlacedAnewByTheHostStartsAgainWhereItWasPut) {
    settings("fenn-1", true, 1, false);
    start();
    ASSERT_TRUE(run_until(70s, [&] { return state() && rect().x != 500; }));
    // As when its monitor went away: the host moves it and says so.
    t.shell.windows.at("fenn-1").rect.x = 100;
    mark_placed_anew(t.state, "fenn-1");
    tick();
    ASSERT_NE(state(), nullptr);
    EXPECT_NEAR(state()->x, 100, 10); // a fresh state from the new place, one step on at most
    // The tick has already taken the mark. Were it still set, the next tick would throw the fresh
    // state away again.
    EXPECT_FALSE(take_placed_anew(t.state, "fenn-1"));
}

TEST_F(WanderTest, ALedgeThatGoesAwayMakesItFallWithinOneRefresh) {
    settings("fenn-1", true, 1, true);
    // Feet on the top edge of a wide window at y 500.
    t.shell.windows.at("fenn-1").rect = {500, 100, 300, 400};
    // Frames are x, y, width and height. With f = 0 the feet are at the bottom of the character's
    // window, 100 + 400 = 500, exactly on this frame's top edge.
    t.shell.frames = {{0, 500, 1600, 400}};
    start();
    ASSERT_TRUE(run_until(61s, [&] { return state() != nullptr; }));
    EXPECT_EQ(state()->support, Support::OnLedge);
    run_for(3s);
    EXPECT_EQ(rect().y, 100);

    t.shell.frames.clear(); // the window closes
    const Instant closed = t.clock_now;
    ASSERT_TRUE(run_until(1s, [&] { return state()->support == Support::ToFloor; }));
    // The frame list may be up to 500 ms old, and one more tick of 40 ms can pass before the loss
    // is noticed.
    EXPECT_LE(t.clock_now - closed, 540ms);
    EXPECT_EQ(events().back()["hop"], "down");
    ASSERT_TRUE(run_until(3s, [&] { return state()->support == Support::OnFloor; }));
    EXPECT_EQ(rect().y, 640);
}

// Standing on the top edge (y 500) of a wide window when wandering starts.
struct OnAWindow : WanderTest {
    void SetUp() override {
        // The base SetUp adds the window that the lines below move, so it has to run first.
        WanderTest::SetUp();
        settings("fenn-1", true, 1, true);
        t.shell.windows.at("fenn-1").rect = {500, 100, 300, 400};
        t.shell.frames = {{0, 500, 1600, 400}};
        start();
        ASSERT_TRUE(run_until(61s, [&] { return state() != nullptr; }));
        ASSERT_EQ(state()->support, Support::OnLedge);
    }
    // The first tick after the next frame refresh.
    void refresh() { run_for(520ms); }
};

TEST_F(OnAWindow, ItRidesAWindowMovedByTenScaledPixelsAndFallsWhenItMovesFurther) {
    t.shell.frames = {{0, 510, 1600, 400}};
    refresh();
    EXPECT_EQ(state()->support, Support::OnLedge);
    EXPECT_EQ(rect().y, 110);
    // The distance counts from where the window was last seen, not from where the ride began: 510
    // to 521 is 11 px, one more than allowed, although 500 to 510 was fine.
    t.shell.frames = {{0, 521, 1600, 400}};
    refresh();
    EXPECT_EQ(state()->support, Support::ToFloor);
}

TEST_F(OnAWindow, AWindowInFrontCoveringItsCentreMakesItFall) {
    const int32_t centre = rect().x + 150;
    // Frames are listed from front to back, so the covering one comes first. It reaches 50 px to
    // either side of the centre; even a character walking at 70 px a second moves only about 36 px
    // before the refresh has passed.
    t.shell.frames = {{centre - 50, 300, 100, 400}, {0, 500, 1600, 400}};
    refresh();
    EXPECT_EQ(state()->support, Support::ToFloor);
}

TEST_F(OnAWindow, TurningWindowsOffWhileOnOneMakesItFall) {
    settings("fenn-1", true, 1, false);
    // A single tick is enough: the setting is looked at on each step and does not wait for the
    // next frame list.
    tick();
    EXPECT_EQ(state()->support, Support::ToFloor);
    ASSERT_TRUE(run_until(3s, [&] { return state()->support == Support::OnFloor; }));
    EXPECT_EQ(rect().y, 640);
}

TEST_F(OnAWindow, StoppedOnAWindowItsPositionIsRememberedOnceAndItKeepsRidingTheWindow) {
    // The touch sets the idle time to zero, so the character is no longer active and stops where
    // it is.
    t.host.touch_activity("fenn-1", false);
    tick();
    const Rect stopped = rect();
    EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{stopped.x, stopped.y}));
    t.shell.frames = {{0, 505, 1600, 400}};
    refresh();
    EXPECT_EQ(rect().y, stopped.y + 5);
    // Riding along changes the window's place on screen but not the remembered position, which
    // stays the one from the stop.
    EXPECT_EQ(config_for(t.state, "fenn-1").position, (Position{stopped.x, stopped.y}));
    // A character stopped on the floor loses its state; one on a window keeps it, since something
    // still has to carry it when the window moves or let it fall when it closes.
    ASSERT_NE(state(), nullptr);
}

TEST_F(WanderTest, AfterAStallAStepAdvancesAQuarterSecondAtMost) {
    settings("fenn-1", true, 1, false);
    start();
    ASSERT_TRUE(run_until(70s, [&] { return !events().empty() && events().back()["walking"] == true; }));
    const int32_t before = rect().x;
    // Without the cap this step would cover more than 350 px in one jump. With it the step is 0.25
    // s · 70 = 17.5 px, which rounding to whole pixels shows as 17 or 18.
    t.clock_now += 5s;
    wanderer->tick();
    EXPECT_LE(std::abs(rect().x - before), 18); // 0.25 s at 70 px a second
    EXPECT_GE(std::abs(rect().x - before), 17);
}

TEST_F(WanderTest, TheFrameListIsReadTwiceASecondAndOnlyWhileSomeoneMayUseWindows) {
    settings("fenn-1", true, 1, false);
    start();
    run_for(10s);
    EXPECT_EQ(t.shell.frame_reads, 0);
    // The first minute is not over yet, so nobody has a state: the settings alone decide whether
    // frames are read. Reads fall on ticks 520 ms apart at most, hence 19 to 21 in ten seconds.
    settings("fenn-1", true, 1, true);
    run_for(10s);
    EXPECT_GE(t.shell.frame_reads, 19);
    EXPECT_LE(t.shell.frame_reads, 21);
    // With wandering off, the permission to use windows no longer causes reads.
    settings("fenn-1", false, 1, true);
    const int reads = t.shell.frame_reads;
    run_for(10s);
    EXPECT_EQ(t.shell.frame_reads, reads);
}

TEST_F(WanderTest, WithAFixedSeedItClimbsOntoAWindowWalksThereAndComesDownAgain) {
    settings("fenn-1", true, 1, true);
    t.shell.frames = {{200, 500, 1400, 400}};
    start();
    ASSERT_TRUE(run_until(200s, [&] { return !events().empty() && events().back()["hop"] == "up"; }));
    // The up event is sent when the hop begins; the support becomes the ledge on landing.
    ASSERT_TRUE(run_until(3s, [&] { return state()->support == Support::OnLedge; }));
    EXPECT_EQ(rect().y, stand_y(500, 400, 0));
    // A ledge is left, right and top: the frame at x 200 with a width of 1400 ends at 1600.
    EXPECT_EQ(state()->ledge, (Ledge{200, 1600, 500}));
    ASSERT_TRUE(run_until(200s, [&] { return state()->support != Support::OnLedge; }));
    EXPECT_EQ(events().back()["hop"], "down");
    ASSERT_TRUE(run_until(3s, [&] { return state()->support == Support::OnFloor; }));
    EXPECT_EQ(rect().y, 640);
    // Along the way every event differed from the one before it.
    const auto all = events();
    // An event is sent on a change, so two equal ones in a row would mean that the page is told
    // the same thing twice.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i], all[i - 1]) << i;
}

// A Wayland session: a window top may lie under a native window the program cannot see.
TEST_F(WanderTest, WhereNotEveryWindowIsSeenItKeepsToTheFloorWhateverTheWindowsSettingSays) {
    for (const bool on_windows : {true, false}) {
        SCOPED_TRACE(on_windows ? "windows on" : "windows off");
        // The shell is shared by both passes, so the frames, counts, events and place left by the
        // first are set again, and the program start is taken anew to make the minute count from
        // here.
        t.shell.every_window_seen = false;
        t.shell.frames = {{200, 500, 1400, 400}};
        t.shell.frame_reads = 0;
        t.shell.events.clear();
        t.shell.windows.at("fenn-1").rect = {500, 100, 300, 400}; // left on that window's top edge
        settings("fenn-1", true, 1, on_windows);
        t.process.take_program_start();
        start();
        ASSERT_TRUE(run_until(61s, [&] { return state() != nullptr; }));
        ASSERT_TRUE(run_until(3s, [&] { return state()->support == Support::OnFloor; }));
        // With the windows setting off it comes down as well, unlike a dropped character in a
        // session where every window is seen, which walks at the height it was left.
        EXPECT_EQ(rect().y, 640);
        run_for(200s);
        for (const json& e : events()) EXPECT_NE(e["hop"], "up");
        EXPECT_EQ(rect().y, 640);
        EXPECT_EQ(t.shell.frame_reads, 0);
        // The session limits what is done, not what is stored: the user's choice stays as it was
        // set.
        EXPECT_EQ(config_for(t.state, "fenn-1").wander_on_windows, on_windows);
    }
}

TEST_F(WanderTest, AFullscreenWindowKeepsTheCharactersOnItsMonitorFromWandering) {
    add("fenn-2", {2500, 640, 300, 400});
    // The fake shell keeps a work area for each window, so the second character needs the one of
    // its own monitor besides the entry in the monitor list.
    t.shell.windows.at("fenn-2").work_area = Rect{1920, 0, 1920, 1040};
    t.shell.monitor_list.push_back({{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}});
    settings("fenn-1", true, 1, false);
    settings("fenn-2", true, 1, false);
    t.shell.foreground = ForegroundWindow{"Player", Rect{0, 0, 1920, 1080}};
    start();
    run_for(80s);
    EXPECT_EQ(state("fenn-1"), nullptr);
    EXPECT_NE(rect("fenn-2").x, 2500);
    // Ten pixels short of the monitor's 1080 no longer counts as fullscreen. The idle time went on
    // counting meanwhile, so fenn-1 sets off within two seconds and does not wait another minute.
    t.shell.foreground = ForegroundWindow{"Player", Rect{0, 0, 1920, 1050}};
    ASSERT_TRUE(run_until(2s, [&] { return rect("fenn-1").x != 500; }));
}

// Walking along one surface: speed scales with the monitor.
struct StepTest : ::testing::Test {
    FakeShell shell;
    WanderContext c;
    void SetUp() {
        // The floor is the bottom of the work area, 2080, and a window of 400 px at y 1680 stands
        // on it.
        c.work = {0, 0, 3840, 2080};
        shell.add_window("fenn-1", {0, 1680, 300, 400});
    }
    // Steps at 40 ms until walking stops; answers the seconds it took.
    double walk(WanderState& st) {
        int ticks = 0;
        // The body runs before the test because the caller clears the events: there is no last
        // event until the first step has sent one. The tick limit ends a walk that would not
        // arrive.
        do {
            c.window = shell.windows.at("fenn-1").rect;
            wander_step(shell, "fenn-1", st, c, 0.04, true);
            ++ticks;
        } while (shell.events.back().payload["walking"] == true && ticks < 10000);
        return ticks * 0.04;
    }
};

TEST_F(StepTest, SevenHundredPixelsTakeTenSecondsAtScaleOneAndFiveAtScaleTwo) {
    for (double s : {1.0, 2.0}) {
        shell.windows.at("fenn-1").rect.x = 100;
        shell.events.clear();
        c.s = s;
        WanderState st;
        st.x = 100;
        st.motion = Walk{800};
        // Walking covers 70 px a second times the scale, so 700 px take 250 steps at scale one and
        // 125 at scale two. The tolerance is one step and a little for rounding.
        EXPECT_NEAR(walk(st), 10 / s, 0.041) << s;
        EXPECT_EQ(shell.windows.at("fenn-1").rect.x, 800);
        EXPECT_TRUE(std::holds_alternative<Pause>(st.motion));
        const double pause = std::get<Pause>(st.motion).seconds_left;
        EXPECT_TRUE(pause >= 3 && pause < 9) << pause;
    }
}

TEST_F(StepTest, ANewStateWithinTwelveScaledPixelsOfTheFloorStandsOnItElseItFalls) {
    struct Case {
        double s;
        int32_t above_floor;
        bool on_windows;
        Support support;
    };
    // The reach is twelve pixels times the scale, above or below the floor: 24 px at scale two
    // stand and 25 fall. With windows off the height does not matter, so even 600 px up counts as
    // standing.
    const Case cases[] = {
        {1, 12, true, Support::OnFloor}, {1, 13, true, Support::ToFloor}, {1, -12, true, Support::OnFloor},
        {2, 24, true, Support::OnFloor}, {2, 25, true, Support::ToFloor}, {1, 600, false, Support::OnFloor},
    };
    for (const auto& k : cases) {
        c.s = k.s;
        c.on_windows = k.on_windows;
        c.window = {0, 1680 - k.above_floor, 300, 400};
        EXPECT_EQ(create_wander_state(c, 7).support, k.support) << k.s << " " << k.above_floor;
    }
    // Standing on a window top within ten scaled pixels of its feet.
    c.s = 1;
    c.on_windows = true;
    c.ledges = {{0, 1000, 1010}};
    c.window = {0, 600, 300, 400};
    const WanderState st = create_wander_state(c, 7);
    EXPECT_EQ(st.support, Support::OnLedge);
    EXPECT_EQ(st.ledge, (Ledge{0, 1000, 1010}));
    // One pixel higher the feet are at 999, eleven from the ledge at 1010, and the real floor is
    // far below.
    c.window.y = 599;
    EXPECT_EQ(create_wander_state(c, 7).support, Support::ToFloor);
}

TEST_F(StepTest, FallsTakeTheirDistanceAtSixteenHundredPixelsASecondPlusABaseAndTwoSecondsAtMost) {
    struct Case {
        int32_t height;
        double seconds;
    };
    // The time is height / 1600 + 0.45 s: 800 px give 0.95, 2480 give exactly 2.0, and 3000 would
    // give 2.325 but are held at 2.
    for (const Case k : {Case{800, 0.95}, Case{2480, 2.0}, Case{3000, 2.0}}) {
        c.s = 1;
        c.on_windows = true;
        c.work = {0, 0, 1920, 4000};
        c.window = {0, 3600 - k.height, 300, 400};
        shell.windows.at("fenn-1").rect = c.window;
        WanderState st = create_wander_state(c, 7);
        ASSERT_EQ(st.support, Support::ToFloor);
        EXPECT_DOUBLE_EQ(st.vertical.duration, k.seconds);
        int ticks = 0;
        while (st.support == Support::ToFloor && ticks < 1000) {
            c.window = shell.windows.at("fenn-1").rect;
            // The last argument says whether the character may wander; a fall has to run to its
            // end even when it may not.
            wander_step(shell, "fenn-1", st, c, 0.04, false);
            ++ticks;
        }
        // A fall ends on the first step at or past its duration: 0.95 s is 23.75 steps, so 24. The
        // small subtraction keeps a quotient a hair over 50 from being rounded up to 51.
        EXPECT_EQ(ticks, int(std::ceil(k.seconds / 0.04 - 1e-9))) << k.height;
        EXPECT_EQ(shell.windows.at("fenn-1").rect.y, 3600);
    }
}

TEST_F(StepTest, NoRoomOnALedgeGivesNineSecondPausesAndAShrunkLedgeClampsAtOnce) {
    c.s = 1;
    c.on_windows = true;
    c.ledges = {{100, 600, 1000}}; // x range [100 + 24 − 150, 600 − 24 − 150] = [−26, 426]
    c.window = {200, 600, 300, 400};
    shell.windows.at("fenn-1").rect = c.window;
    WanderState st = create_wander_state(c, 7);
    ASSERT_EQ(st.support, Support::OnLedge);
    // A pause that has run out forces the next step to choose, so the lack of room shows at once.
    st.motion = Pause{0};
    c.ledges = {{220, 480, 1000}}; // [94, 306]: neither side of x 200 has 120 px
    // From x 200 there are 106 px to either end, less than the shortest walk, so it waits the
    // longest pause and looks again later.
    wander_step(shell, "fenn-1", st, c, 0.04, true);
    EXPECT_EQ(shell.windows.at("fenn-1").rect.x, 200);
    EXPECT_DOUBLE_EQ(std::get<Pause>(st.motion).seconds_left, 9);
    c.ledges = {{340, 800, 1000}}; // [214, 626]: the character is clamped into it at once
    c.window = shell.windows.at("fenn-1").rect;
    // The nine second pause is still running, so the move to 214 comes from the clamp and not from
    // a walk.
    wander_step(shell, "fenn-1", st, c, 0.04, true);
    EXPECT_EQ(shell.windows.at("fenn-1").rect.x, 214);
}

TEST_F(StepTest, ALedgeIsRiddenWhileItMovesAtMostTenScaledPixelsATick) {
    struct Case {
        double s;
        int32_t moved;
        Support support;
    };
    const Case cases[] = {{1, 10, Support::OnLedge},
                          {1, 11, Support::ToFloor},
                          {2, 15, Support::OnLedge},
                          {2, -20, Support::OnLedge},
                          {2, 21, Support::ToFloor}};
    for (const Case k : cases) {
        c.s = k.s;
        c.on_windows = true;
        c.ledges = {{0, 1000, 1000}};
        c.window = {200, 600, 300, 400};
        shell.windows.at("fenn-1").rect = c.window;
        WanderState st = create_wander_state(c, 7);
        ASSERT_EQ(st.support, Support::OnLedge);
        c.ledges = {{0, 1000, 1000 + k.moved}};
        // The step compares the new ledge with the one the state remembers. The character is not
        // active here, so riding and falling do not depend on it being allowed to wander.
        wander_step(shell, "fenn-1", st, c, 0.04, false);
        EXPECT_EQ(st.support, k.support) << k.s << " " << k.moved;
    }
}

TEST_F(StepTest, WhenItsLedgeGoesTheFallEndsWithTheFeetOnTheFloor) {
    const double f = 0.1; // the feet 40 px above the window's bottom
    c.s = 1;
    c.f = f;
    c.on_windows = true;
    c.ledges = {{0, 1000, 1000}};
    // The feet are at 0.9 of the height, 360 px down, so the window stands at y 640 for a ledge at
    // 1000.
    c.window = {200, stand_y(1000, 400, f), 300, 400};
    shell.windows.at("fenn-1").rect = c.window;
    WanderState st = create_wander_state(c, 7);
    ASSERT_EQ(st.support, Support::OnLedge);
    c.ledges.clear();
    for (int ticks = 0; st.support != Support::OnFloor && ticks < 100; ++ticks) {
        c.window = shell.windows.at("fenn-1").rect;
        wander_step(shell, "fenn-1", st, c, 0.04, false);
    }
    ASSERT_EQ(st.support, Support::OnFloor);
    // On the floor the window itself ends at 2120, 40 px below the work area; it is the feet that
    // have to meet its bottom.
    EXPECT_EQ(feet_y(shell.windows.at("fenn-1").rect.y, 400, f), c.work.bottom());
}

TEST_F(StepTest, AHopDownLandsOnlyOnALedgeUnderTheCharacter) {
    // The ledge beside is the nearer one going down, 1300 against 1400, but it begins at x 700
    // while the character's centre is at 350. Choosing by height alone would pick the wrong one.
    const Ledge standing{100, 600, 1000}, below{0, 800, 1400}, beside{700, 1300, 1300};
    c.s = 1;
    c.on_windows = true;
    int onto_below = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        c.ledges = {standing, below, beside};
        c.window = {200, 600, 300, 400};
        shell.windows.at("fenn-1").rect = c.window;
        WanderState st = create_wander_state(c, seed);
        ASSERT_EQ(st.support, Support::OnLedge);
        // The target is 1 px away and a step covers 2.8 px.
        st.motion = Walk{201}; // arrives on this step and chooses what comes next
        wander_step(shell, "fenn-1", st, c, 0.04, true);
        // What follows an arrival is random, so many seeds also give walks, pauses or falls; those
        // say nothing about the choice of ledge.
        if (st.support != Support::ToLedge) continue;
        EXPECT_EQ(st.ledge, below) << seed;
        ++onto_below;
    }
    // Without a single hop onto a ledge the loop would have checked nothing and still passed.
    EXPECT_GT(onto_below, 0);
}

} // namespace
} // namespace lumikin
