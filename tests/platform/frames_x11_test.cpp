/*
 * Checks window enumeration, window facts and the foreground window against a real X server and
 * window manager. Both are started once, before the first test, and DISPLAY is set so that later
 * connections reach them. Each test makes windows through its own TestDesktop, asks the window
 * manager to change them, and compares what the platform layer reports. The window manager acts in
 * its own time, so the tests poll with wait_until for a state before they rely on it.
 */
#include "frames.h"
#include "stacking.h"
#include "test_windows.h"
#include "x11/window_facts.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace lumikin {
namespace {

using testing::x11::TestDesktop;
using testing::x11::WindowOptions;

// An X server and openbox of the test's own; the platform layer connects to it on first use.
class XDesktop : public ::testing::Environment {
public:
    void SetUp() override {
        // Xvfb picks a free display itself and writes its number once it takes connections.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's descriptor 3 is the one named to Xvfb by -displayfd below.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        // Only the child may hold the write end now, so the read below ends with an empty number
        // if Xvfb exits early.
        close(fds[1]);
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        const std::string display = ":" + number;
        // Must come before openbox is spawned and before the probe connects: the child takes its
        // display from this environment.
        setenv("DISPLAY", display.c_str(), 1);
        openbox_ = spawn({"openbox", "--sm-disable"});
        // Ready once it manages a window mapped after its start. A window mapped while it is still
        // starting may be missed for good, so the probe is made again until one is managed.
        TestDesktop probe;
        bool managed = false;
        // Up to 20 probe windows, each looked for 10 times at 50 ms intervals: about half a second
        // a probe and 10 s in all before giving up.
        for (int attempt = 0; attempt < 20 && !managed; ++attempt) {
            const xcb_window_t w = probe.create({0, 0, 100, 100, "probe"});
            for (int i = 0; i < 10 && !managed; ++i) {
                const auto list = probe.cardinals(probe.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
                managed = std::find(list.begin(), list.end(), w) != list.end();
                if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            probe.destroy(w);
        }
        ASSERT_TRUE(managed) << "openbox did not start";
    }
    void TearDown() override {
        // openbox goes first because it is a client of Xvfb.
        for (pid_t p : {openbox_, xvfb_}) {
            // A failed spawn leaves -1, and kill(-1) would signal every process this user is
            // allowed to signal.
            if (p <= 0) continue;
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
    }

private:
    // Takes args by value because posix_spawnp wants writable strings, which have to live until it
    // returns. Gives -1 when the program cannot be started, which TearDown skips.
    static pid_t spawn(std::vector<std::string> args, const posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
    }
    pid_t xvfb_ = -1, openbox_ = -1;
};

// Registered while statics are initialised, so it is in place before the tests run; SetUp itself
// is called later by GoogleTest, which also owns and deletes the object.
const auto* const desktop_environment = ::testing::AddGlobalTestEnvironment(new XDesktop);

bool contains(const std::vector<Rect>& frames, const TestDesktop::Box& b) {
    return std::find(frames.begin(), frames.end(), Rect{b.x, b.y, b.width, b.height}) != frames.end();
}

// Which of `windows` the window manager has taken on, for a failure to name: one it never took
// on gives no frame.
std::string managed_of(TestDesktop& d, const std::vector<std::pair<std::string, xcb_window_t>>& windows) {
    const auto stacking = d.cardinals(d.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    std::string out;
    for (const auto& [name, w] : windows) {
        // Builds a list such as "back managed, front not managed".
        if (!out.empty()) out += ", ";
        out += name + (std::find(stacking.begin(), stacking.end(), w) != stacking.end() ? " managed" : " not managed");
    }
    return out;
}

// Eleven windows are made and four are expected: back, front, widened and shadowed. The other
// seven each have one reason to be left out: minimised, maximised both ways, a dock, another
// desktop, no title, this process's id, or a utility type.
TEST(FramesX11, OrdinaryWindowsOfOtherProgramsFrontToBackAsTheirFramesAndNothingElse) {
    TestDesktop d;
    ASSERT_TRUE(d.connected());
    const auto back = d.create({100, 120, 500, 300, "back"});
    const auto front = d.create({300, 200, 400, 260, "front"});
    const auto minimised = d.create({50, 400, 300, 200, "minimised"});
    const auto maximised = d.create({60, 410, 300, 200, "maximised"});
    const auto widened = d.create({65, 150, 300, 200, "maximised across only"});
    const auto dock = d.create({0, 700, 1280, 40, "dock", "_NET_WM_WINDOW_TYPE_DOCK"});
    const auto elsewhere = d.create({70, 420, 300, 200, "on desktop 2"});
    d.create({80, 430, 300, 200, ""}); // untitled
    d.create({90, 440, 300, 200, "ours", "", {}, uint32_t(getpid())});
    const auto utility = d.create({95, 445, 300, 200, "palette", "_NET_WM_WINDOW_TYPE_UTILITY"});
    // The shadow widths are left 10, right 12, top 6 and bottom 14. The visible frame therefore
    // starts 10 right and 6 down, and is 10 + 12 = 22 narrower and 6 + 14 = 20 lower, as checked
    // further on.
    const auto shadowed = d.create({700, 300, 320, 240, "client-side shadows", "", {10, 12, 6, 14}});
    // Requests to the window manager count only once it manages the windows.
    const std::vector<xcb_window_t> steered{minimised, maximised, widened, elsewhere, front};
    ASSERT_TRUE(d.wait_until([&] {
        const auto managed = d.cardinals(d.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        return std::all_of(steered.begin(), steered.end(), [&](xcb_window_t w) {
            return std::find(managed.begin(), managed.end(), w) != managed.end();
        });
    }));
    d.iconify(minimised);
    d.add_state(maximised, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    d.add_state(widened, "_NET_WM_STATE_MAXIMIZED_HORZ");
    // Desktops count from 0, so 1 is the second one.
    d.move_to_desktop(elsewhere, 1);
    d.activate(front);
    // Every request must show its effect before frames are read, or a window still on its way to
    // being minimised or moved would be listed. The widened window is known by its width, which
    // becomes that of the 1280 pixel screen.
    ASSERT_TRUE(d.wait_until([&] {
        return d.has_state(minimised, "_NET_WM_STATE_HIDDEN") &&
               d.has_state(maximised, "_NET_WM_STATE_MAXIMIZED_HORZ") && d.frame_of(widened).width == 1280 &&
               d.cardinals(elsewhere, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == std::vector<uint32_t>{1} &&
               d.cardinals(d.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW) == std::vector<uint32_t>{front};
    }));
    // The dock and the utility window are managed, so only the filter keeps them out.
    const auto stacking = d.cardinals(d.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    ASSERT_NE(std::find(stacking.begin(), stacking.end(), dock), stacking.end());
    ASSERT_NE(std::find(stacking.begin(), stacking.end(), utility), stacking.end());

    std::vector<Rect> frames;
    // The lambda stores each reading in frames, so the checks below use the very reading that had
    // four entries, and the failure message shows the last one tried.
    ASSERT_TRUE(d.wait_until([&] { return (frames = platform::enumerate_frames({})).size() == 4; }))
        << frames.size() << " frames; "
        << managed_of(d, {{"back", back}, {"front", front}, {"shadowed", shadowed}, {"widened", widened}});
    const auto f = d.frame_of(front), b = d.frame_of(back), s = d.frame_of(shadowed);
    EXPECT_EQ(frames[0], (Rect{f.x, f.y, f.width, f.height})); // the active window is in front
    // Made first and not raised so far, so it lies at the bottom of the stack.
    EXPECT_EQ(frames.back(), (Rect{b.x, b.y, b.width, b.height}));
    EXPECT_TRUE(contains(frames, {s.x + 10, s.y + 6, s.width - 22, s.height - 20})) << "shadows are cut off";
    EXPECT_TRUE(contains(frames, d.frame_of(widened))) << "a window maximised one way only is a ledge";

    // Handles of the program's own windows are left out too.
    EXPECT_EQ(platform::enumerate_frames({front}).size(), 3u);
    // Raising the back window puts it first.
    d.activate(back);
    // Raising changes the order but not the place, so the frame read earlier still serves.
    ASSERT_TRUE(d.wait_until([&] { return platform::enumerate_frames({})[0] == Rect{b.x, b.y, b.width, b.height}; }));
    // A window that is gone is gone at the next reading.
    d.destroy(back);
    // Of the four frames, front, widened and shadowed remain.
    ASSERT_TRUE(d.wait_until([&] { return platform::enumerate_frames({}).size() == 3; }));
}

TEST(WindowFactsX11, AWindowThatIsGoneIsNoneAndTheOthersAreStillRead) {
    TestDesktop d;
    ASSERT_TRUE(d.connected());
    const auto here = d.create({10, 10, 300, 200, "here"});
    const auto gone = d.create({20, 20, 300, 200, "gone"});
    d.destroy(gone);
    auto& c = platform::xcb_connection();
    // The connection is shared, so its lock is held while read_facts uses it.
    std::lock_guard guard(c.lock);
    // The gone window comes first, so a failed answer that shifted the later ones would show up.
    // 0x7fffffff has bits set that X keeps clear in resource ids, so no window can have it.
    const auto facts = platform::x11::read_facts(c, {gone, here, 0x7fffffff});
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_FALSE(facts[0]);
    // Must stop the test on failure, as the next line dereferences the entry.
    ASSERT_TRUE(facts[1]);
    EXPECT_EQ(facts[1]->net_name, "here");
    EXPECT_FALSE(facts[2]);
    // Errors about single windows must not be taken for a broken connection.
    EXPECT_TRUE(c.usable());
}

TEST(ForegroundX11, AFullscreenWindowSaysSoAndGivesNoLedge) {
    TestDesktop d;
    ASSERT_TRUE(d.connected());
    const auto film = d.create({100, 100, 400, 300, "film"});
    ASSERT_TRUE(d.wait_until([&] {
        const auto managed = d.cardinals(d.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        return std::find(managed.begin(), managed.end(), film) != managed.end();
    }));
    d.add_state(film, "_NET_WM_STATE_FULLSCREEN");
    d.activate(film);
    // The window manager may take a request for the focus before it is ready for one: ask again.
    ASSERT_TRUE(d.wait_until([&] {
        const auto fg = platform::foreground_window();
        // Waits for the state and the size together, as the window can be marked fullscreen before
        // it covers the 1280x800 screen.
        if (fg && fg->fullscreen && fg->frame == Rect{0, 0, 1280, 800}) return true;
        d.activate(film);
        return false;
    })) <<
        [&] {
            // Run only when the wait has failed, since GoogleTest evaluates the streamed message
            // on failure alone. It reads the state afresh, so it may differ from what the last
            // poll saw.
            const auto fg = platform::foreground_window();
            if (!fg) {
                const auto active = d.cardinals(d.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
                return "no foreground; active " + (active.empty() ? std::string("unset") : std::to_string(active[0])) +
                       ", film " + std::to_string(film) + ", film fullscreen " +
                       std::to_string(d.has_state(film, "_NET_WM_STATE_FULLSCREEN"));
            }
            return "fullscreen " + std::to_string(fg->fullscreen) + " frame " + std::to_string(fg->frame->x) + "," +
                   std::to_string(fg->frame->y) + " " + std::to_string(fg->frame->width) + "x" +
                   std::to_string(fg->frame->height) + " film is active: " +
                   std::to_string(d.cardinals(d.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW) ==
                                  std::vector<uint32_t>{film});
        }();
    EXPECT_EQ(platform::foreground_window()->class_name, "LumikinTest");
    // The film is still up and covers the screen, so a frame of that size could only be its own.
    for (const Rect& r : platform::enumerate_frames({})) EXPECT_NE(r, (Rect{0, 0, 1280, 800}));

    // Nothing ends the film's fullscreen state here: the answer must follow the active window, not
    // whether some window is fullscreen.
    const auto note = d.create({200, 200, 300, 200, "note"});
    d.activate(note);
    ASSERT_TRUE(d.wait_until([&] {
        const auto fg = platform::foreground_window();
        if (fg && !fg->fullscreen) return true;
        d.activate(note);
        return false;
    }));
}

} // namespace
} // namespace lumikin
