/*
 * Exercises character windows from opening to closing: where they appear, how large they get, and
 * how they are resized, placed, added beside one another and revealed. A test fills in the
 * settings and the fake shell's monitors or windows, calls the placement code, then looks at the
 * window's rectangle and at what the settings kept. Stored sizes are multiplied by a scale factor,
 * while rectangles and positions count physical pixels. Shell windows, settings records and
 * runtime records share the same labels, and much of the add and close testing is about which of
 * the three survive.
 */
#include "fake_shell.h"
#include "doors/page_interface/commands.h"
#include "ground/host/settings_access.h"
#include "temp_dir.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/windows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumikin {
namespace {

using testing::TestHost;
using testing::TempDir;

// The first rectangle is the whole monitor, the second its work area, 40 pixels shorter at the
// bottom. The default place goes by the second, size limits by the first.
const Monitor MAIN_MONITOR{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};

struct WindowsTest : ::testing::Test {
    // Declared before the host, which is built with a path inside it.
    TempDir dir;
    TestHost t{dir.path() / "config.json"};

    void set_config(const std::string& label, FennConfig cfg) { t.state.settings.value.fenns[label] = std::move(cfg); }
    FennConfig stored(const std::string& label) { return config_for(t.state, label); }
    Rect rect(const std::string& label) { return t.shell.windows.at(label).rect; }
};

struct OpenCase {
    const char* name;
    std::optional<Position> remembered;
    double scale;
    std::vector<Monitor> monitors;
    Rect expected;
};

TEST_F(WindowsTest, OpensAtTheRememberedPositionWhenItsCentreIsOnAMonitorElseBottomRight) {
    const Monitor right_only{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}};
    // By default the window stands 20 logical pixels from the work area's right edge and on its
    // bottom: at scale 1.5, x = 1920 − 432 − 30 = 1458 and y = 1040 − 576 = 464. A centre at x =
    // 1776 + 144 = 1920 is already off the monitor, as the right edge is exclusive. Without
    // monitors a work area of 1280 by 720 stands in, giving 972 and 336.
    const OpenCase cases[] = {
        {"default at scale 1", std::nullopt, 1.0, {MAIN_MONITOR}, {1612, 656, 288, 384}},
        {"default at scale 1.5", std::nullopt, 1.5, {MAIN_MONITOR}, {1458, 464, 432, 576}},
        {"remembered on the monitor", Position{100, 200}, 1.0, {MAIN_MONITOR}, {100, 200, 288, 384}},
        {"remembered on a detached monitor", Position{2500, 200}, 1.0, {MAIN_MONITOR}, {1612, 656, 288, 384}},
        {"partly off-screen, centre on", Position{-100, 800}, 1.0, {MAIN_MONITOR}, {-100, 800, 288, 384}},
        {"centre exactly on the right edge", Position{1920 - 144, 100}, 1.0, {MAIN_MONITOR}, {1612, 656, 288, 384}},
        {"no monitor holds (0,0): the first listed", std::nullopt, 1.0, {right_only}, {3532, 656, 288, 384}},
        {"no monitors at all", Position{100, 200}, 1.0, {}, {972, 336, 288, 384}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost h{dir.path() / "config.json"};
        FennConfig cfg;
        cfg.position = c.remembered;
        h.state.settings.value.fenns["fenn-1"] = cfg;
        h.shell.default_scale = c.scale;
        h.shell.monitor_list = c.monitors;
        ASSERT_TRUE(open_character_window(h.host, "fenn-1"));
        const auto& w = h.shell.windows.at("fenn-1");
        EXPECT_EQ(w.rect, c.expected);
        // A remembered place that was not used is replaced; without one nothing is written.
        const std::optional<Position> kept =
            c.remembered ? std::optional(Position{c.expected.x, c.expected.y}) : std::nullopt;
        EXPECT_EQ(config_for(h.state, "fenn-1").position, kept);
        EXPECT_TRUE(w.visible);
        EXPECT_FALSE(w.revealed) << "unseen until its page asks";
        EXPECT_TRUE(w.ignore_mouse);
    }
}

TEST_F(WindowsTest, FaceViewOpensASquareOfTheWidthOnlyForExactlyFace) {
    // The mode is compared to the letter: "Face" gets the full height of 384.
    for (auto [mode, height] : {std::pair{"face", 288}, {"Face", 384}, {"full", 384}}) {
        SCOPED_TRACE(mode);
        FennConfig cfg;
        cfg.view_mode = mode;
        set_config("fenn-1", cfg);
        t.shell.windows.clear();
        ASSERT_TRUE(open_character_window(t.host, "fenn-1"));
        EXPECT_EQ(rect("fenn-1").width, 288);
        EXPECT_EQ(rect("fenn-1").height, height);
    }
}

// A file may hold any number for a size; the window gets one within bounds, the file keeps its
// own. A size a little taller than the screen is given as it is.
TEST_F(WindowsTest, SizesBeyondTwiceTheLargestMonitorAreClampedOnUse) {
    const Monitor short_screen{{0, 0, 1280, 720}, {0, 0, 1280, 690}};
    const Monitor tall{{1920, 0, 1080, 1920}, {1920, 0, 1080, 1880}};
    struct Case {
        const char* name;
        double width, height;
        const char* mode;
        std::vector<Monitor> monitors;
        SizeI opened;
    };
    // The limits are found for width and height separately: twice 1920 wide from one monitor and
    // twice 1920 high from the other make 3840 by 3840. The face square must fit both limits, so
    // its side is the smaller one, 2160. The lower bound is 64, which also replaces a size that is
    // not a number.
    const Case cases[] = {
        {"huge", 1e308, 1e308, "full", {MAIN_MONITOR}, {3840, 2160}},
        {"huge face", 1e308, 1, "face", {MAIN_MONITOR}, {2160, 2160}},
        {"negative", -288, -384, "full", {MAIN_MONITOR}, {64, 64}},
        {"zero and tiny", 0, 1e-300, "full", {MAIN_MONITOR}, {64, 64}},
        {"not a number", std::nan(""), 384, "full", {MAIN_MONITOR}, {64, 384}},
        {"each side to twice the largest monitor's", 5000, 5000, "full", {MAIN_MONITOR, tall}, {3840, 3840}},
        {"no monitors: the fallback work area", 1e9, 1e9, "full", {}, {2560, 1440}},
        {"taller than the screen", 576, 768, "full", {short_screen}, {576, 768}},
        {"ordinary sizes stay", 192, 256, "full", {MAIN_MONITOR}, {192, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost h{dir.path() / "config.json"};
        FennConfig cfg;
        cfg.width = c.width;
        cfg.height = c.height;
        cfg.view_mode = c.mode;
        h.state.settings.value.fenns["fenn-1"] = cfg;
        h.shell.monitor_list = c.monitors;
        ASSERT_TRUE(open_character_window(h.host, "fenn-1"));
        const Rect opened = h.shell.windows.at("fenn-1").rect;
        EXPECT_EQ((SizeI{opened.width, opened.height}), c.opened);

        // A known rectangle replaces the one from opening, so the resize has to reach the same
        // clamped size by itself.
        h.shell.windows.at("fenn-1").rect = {500, 500, 288, 384};
        apply_window_size(h.host, "fenn-1");
        const Rect resized = h.shell.windows.at("fenn-1").rect;
        EXPECT_EQ((SizeI{resized.width, resized.height}), c.opened);
        EXPECT_EQ(resized.y + resized.height, 884); // the bottom edge stays

        const FennConfig kept = h.state.settings.value.fenns.at("fenn-1");
        // NaN is unequal to itself, so that row needs isnan on both sides.
        EXPECT_TRUE(kept.width == c.width || (std::isnan(kept.width) && std::isnan(c.width)));
        EXPECT_EQ(kept.height, c.height);
    }
}

TEST_F(WindowsTest, AddPlacesBesideTheSourceByItsClampedSize) {
    FennConfig cfg;
    cfg.width = 1e308;
    cfg.height = -5;
    set_config("fenn-1", cfg);
    // Twice the wider monitor's width: 3920; the new window's centre lies on the left monitor.
    t.shell.monitor_list = {MAIN_MONITOR, {{-1960, 0, 1960, 1080}, {-1960, 0, 1960, 1040}}};
    // The window is 1920 wide but its stored size clamps to 3920, and the step to the left goes by
    // the latter: 1900 − 3920 − 10 = -2030. The centre is then at -2030 + 1960 = -70, just inside
    // the left monitor; with the centre off the monitors the default place would be used.
    t.shell.add_window("fenn-1", {1900, 900, 1920, 64});
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    EXPECT_EQ(stored("fenn-2").position, (Position{1900 - 3920 - 10, 900}));
    EXPECT_EQ(rect("fenn-2"), (Rect{1900 - 3920 - 10, 900, 3920, 64}));
    EXPECT_EQ(stored("fenn-2").width, 1e308); // the record carries the source's stored size
}

TEST_F(WindowsTest, OpeningPassesOnTheShellsCreationFailure) {
    t.shell.fail_create_for = "fenn-1";
    Status opened = open_character_window(t.host, "fenn-1");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "window creation failed");
}

// width and height are the stored size before scaling; before and expected are physical pixels.
struct ResizeCase {
    const char* name;
    double width, height;
    const char* mode;
    Rect before;
    double scale;
    Rect expected;
};

TEST_F(WindowsTest, ResizingKeepsTheBottomEdgeAndTheCentre) {
    // The new x is the old one plus half the width difference, the new y the old bottom minus the
    // new height. First row: 1000 + (288 − 192) / 2 = 1048 and 500 + 384 − 256 = 628. With a width
    // of 289 the difference is 97, and half of it is cut to 48.
    const ResizeCase cases[] = {
        {"smaller at scale 1", 192, 256, "full", {1000, 500, 288, 384}, 1.0, {1048, 628, 192, 256}},
        {"face view square", 288, 384, "face", {1000, 500, 288, 384}, 1.0, {1000, 596, 288, 288}},
        {"scale 1.5", 100, 100, "full", {0, 0, 300, 450}, 1.5, {75, 300, 150, 150}},
        {"odd difference drops the remainder", 192, 256, "full", {1000, 500, 289, 384}, 1.0, {1048, 628, 192, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FennConfig cfg;
        cfg.width = c.width;
        cfg.height = c.height;
        cfg.view_mode = c.mode;
        set_config("fenn-1", cfg);
        t.shell.add_window("fenn-1", c.before, c.scale);
        apply_window_size(t.host, "fenn-1");
        EXPECT_EQ(rect("fenn-1"), c.expected);
        EXPECT_EQ(stored("fenn-1").position, (Position{c.expected.x, c.expected.y}));
    }
}

TEST_F(WindowsTest, ResizingDoesNothingWithoutAScaleFactor) {
    // The stored width differs from the window's, so a resize would show. Without the scale the
    // size in pixels cannot be told, and neither window nor position is touched.
    t.shell.add_window("fenn-1", {1000, 500, 288, 384}).scale_readable = false;
    FennConfig cfg;
    cfg.width = 192;
    set_config("fenn-1", cfg);
    apply_window_size(t.host, "fenn-1");
    EXPECT_EQ(rect("fenn-1"), (Rect{1000, 500, 288, 384}));
    EXPECT_FALSE(stored("fenn-1").position);
}

// foot_ratio is the share of the window's height that lies below the feet; bottom placement pushes
// the window down by that much.
struct PlaceCase {
    const char* horizontal;
    const char* vertical;
    double foot_ratio, scale;
    Rect work;
    Position expected;
};

TEST_F(WindowsTest, PlacesAtThePresetsOfTheWorkArea) {
    const Rect work{0, 0, 1920, 1040};
    // Side margins are 20 times the scale, the top has none. The third row sinks 0.1 × 400 = 40
    // pixels below the plain bottom place, 1040 − 400 + 40 = 680, so that the feet and not the
    // window's edge meet the floor. The last row shows that the work area's own origin counts:
    // 1920 + 20 = 1940 and 24 + 984 − 400 = 608.
    const PlaceCase cases[] = {
        {"left", "top", 0, 1.0, work, {20, 0}},
        {"center", "bottom", 0, 1.0, work, {810, 640}},
        {"right", "bottom", 0.1, 1.0, work, {1600, 680}}, // top at the work area's bottom − 360
        {"right", "top", 0, 1.5, work, {1590, 0}},
        {"left", "bottom", 0, 1.0, {1920, 24, 1280, 984}, {1940, 608}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal) + " " + c.vertical);
        t.shell.add_window("fenn-1", {500, 500, 300, 400}, c.scale).work_area = c.work;
        t.state.runtime.value["fenn-1"].foot_ratio = c.foot_ratio;
        place_window(t.host, "fenn-1", c.horizontal, c.vertical);
        EXPECT_EQ(rect("fenn-1"), (Rect{c.expected.x, c.expected.y, 300, 400}));
        EXPECT_EQ(stored("fenn-1").position, c.expected);
    }
}

TEST_F(WindowsTest, PlacingDoesNothingWithoutAWorkArea) {
    t.shell.add_window("fenn-1", {500, 500, 300, 400}).work_area = std::nullopt;
    place_window(t.host, "fenn-1", "left", "top");
    EXPECT_EQ(rect("fenn-1"), (Rect{500, 500, 300, 400}));
    EXPECT_FALSE(stored("fenn-1").position);
}

TEST_F(WindowsTest, CountsOnlyCharacterLabels) {
    // Two of these count, fenn-1 and fenn-7. The number has to be there, start at 1 and have no
    // leading zero.
    for (const char* label : {"fenn-1", "fenn-7", "fenn", "fenn-", "fenn-0", "tray", "xfenn-2"})
        t.shell.add_window(label, {});
    EXPECT_EQ(count_character_windows(t.host), 2);
    for (const char* label : {"fenn-1", "fenn-12", "fenn-1000000000000"})
        EXPECT_TRUE(is_character_label(label)) << label;
    for (const char* label : {"Fenn-1", "fenn-", "fenn-0", "fenn-07", "fenn-1 ", "fenn-٣", "fenn-1a", ""})
        EXPECT_FALSE(is_character_label(label)) << label;
    EXPECT_EQ(label_for(3), "fenn-3");
}

TEST_F(WindowsTest, AddTakesTheFirstFreeLabelUpToTheLimit) {
    struct Case {
        std::vector<int> open;
        std::optional<std::string> added;
    };
    // The limit is ten windows, not the number 10: in the last row fenn-10 is free, but ten are
    // open. Reaching the limit adds nothing and still counts as success.
    const Case cases[] = {
        {{1, 3}, "fenn-2"},
        {{1, 2, 3}, "fenn-4"},
        {{2}, "fenn-1"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::nullopt},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 12}, std::nullopt},
    };
    for (const auto& c : cases) {
        TestHost h{dir.path() / "config.json"};
        for (int n : c.open) h.shell.add_window(label_for(n), {1000, 600, 288, 384});
        ASSERT_TRUE(add_character(h.host, label_for(c.open.front())));
        if (c.added) EXPECT_EQ(h.shell.created, std::vector<std::string>{*c.added});
        else EXPECT_TRUE(h.shell.created.empty());
    }
}

TEST_F(WindowsTest, AddOpensTheNewCharacterLeftOfTheSourceWithItsSize) {
    struct Case {
        double scale, width, height;
        Rect source;
        Position expected;
    };
    // The gap is 10 times the scale: 1000 − 288 − 10 = 702, and 1000 − 300 − 15 = 685 at scale
    // 1.5.
    const Case cases[] = {
        {1.0, 288, 384, {1000, 600, 288, 384}, {702, 600}},
        {1.5, 200, 300, {1000, 500, 300, 450}, {685, 500}},
    };
    for (const auto& c : cases) {
        TestHost h{dir.path() / "config.json"};
        FennConfig source;
        source.width = c.width;
        source.height = c.height;
        source.model_path = "/models/a.vrm";
        h.state.settings.value.fenns["fenn-1"] = source;
        h.shell.add_window("fenn-1", c.source, c.scale);
        h.shell.default_scale = c.scale;
        ASSERT_TRUE(add_character(h.host, "fenn-1"));
        const FennConfig added = config_for(h.state, "fenn-2");
        EXPECT_EQ(added.position, c.expected);
        EXPECT_EQ(added.width, c.width);
        EXPECT_EQ(added.height, c.height);
        EXPECT_FALSE(added.model_path); // shares the size, nothing else
        EXPECT_EQ(h.shell.windows.at("fenn-2").rect.x, c.expected.x);
        EXPECT_EQ(h.shell.windows.at("fenn-2").rect.y, c.expected.y);
    }
}

TEST_F(WindowsTest, AddKeepsARecordOfEveryOpenCharacterAndOpensClearOfThem) {
    t.shell.monitor_list = {MAIN_MONITOR};
    t.shell.add_window("fenn-1", {1000, 600, 288, 384});
    t.shell.add_window("fenn-2", {702, 600, 288, 384});
    // This record has no position although its window is open; the add must not fill one in.
    FennConfig third;
    third.opacity = 0.5;
    set_config("fenn-3", third);
    t.shell.add_window("fenn-3", {1300, 100, 288, 384});
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    // Opened with defaults and never changed: stored where they stand, so a restart brings them back.
    EXPECT_EQ(stored("fenn-1").position, (Position{1000, 600}));
    EXPECT_EQ(stored("fenn-2").position, (Position{702, 600}));
    EXPECT_EQ(stored("fenn-3"), third); // a record that was there stays as it was
    // fenn-2 stands left of the source: the next place further left.
    EXPECT_EQ(rect("fenn-4"), (Rect{404, 600, 288, 384}));
    // The add also saved: the file reads back equal to the settings in memory.
    EXPECT_EQ(load_settings(dir.path() / "config.json"), t.state.settings.value);
}

TEST_F(WindowsTest, AddWithAnUnreadableSourceOpensAtTheDefaultPlacement) {
    // With no rectangle to step from there is no place to store, so the new window opens like a
    // first one.
    t.shell.add_window("fenn-1", {1000, 600, 288, 384}).rect_readable = false;
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    EXPECT_FALSE(stored("fenn-2").position);
    EXPECT_EQ(rect("fenn-2"), (Rect{1612, 656, 288, 384}));
}

TEST_F(WindowsTest, AFailedOpenKeepsTheNewRecord) {
    t.shell.add_window("fenn-1", {1000, 600, 288, 384});
    t.shell.fail_create_for = "fenn-2";
    EXPECT_FALSE(add_character(t.host, "fenn-1"));
    // The failure is reported, but the new record is not taken back.
    EXPECT_TRUE(t.state.settings.value.fenns.contains("fenn-2"));
}

TEST_F(WindowsTest, CloseForgetsTheCharacterButNeverTheLastOne) {
    t.shell.add_window("fenn-1", {1000, 600, 288, 384});
    t.shell.add_window("fenn-2", {700, 600, 288, 384});
    FennConfig cfg;
    cfg.model_path = "/models/b.vrm";
    set_config("fenn-2", cfg);
    t.state.runtime.value["fenn-2"].foot_ratio = 0.2;

    // Closing removes the label from all three places: the window, the settings record and the
    // runtime record.
    ASSERT_TRUE(close_character(t.host, "fenn-2"));
    EXPECT_FALSE(t.shell.windows.contains("fenn-2"));
    EXPECT_FALSE(t.state.settings.value.fenns.contains("fenn-2"));
    EXPECT_FALSE(t.state.runtime.value.contains("fenn-2"));

    // Closing the last one leaves it open and still answers success.
    ASSERT_TRUE(close_character(t.host, "fenn-1"));
    EXPECT_TRUE(t.shell.windows.contains("fenn-1"));

    // The label comes back with nothing of the closed character but the source's size.
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    EXPECT_FALSE(stored("fenn-2").model_path);
    EXPECT_EQ(foot_ratio_of(t.state, "fenn-2"), 0);
}

// A window the system closed leaves its record behind; a new character under that label must not
// take the old feet line, or its first framing would not stand it on the floor.
TEST_F(WindowsTest, ALabelReusedAfterTheSystemsCloseStartsWithNothingOfTheOldWindow) {
    t.shell.add_window("fenn-1", {1000, 600, 288, 384});
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    t.state.runtime.value["fenn-2"].foot_ratio = 0.2;
    set_drag_offset(t.state, "fenn-2", {5, 5});
    set_model_path(t.state, "fenn-2", "/models/b.vrm");
    // Erasing the window alone stands for the system's close: close_character does not run, so the
    // settings and runtime records stay. The label is free again as soon as no window has it.
    t.shell.windows.erase("fenn-2");

    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    EXPECT_EQ(foot_ratio_of(t.state, "fenn-2"), 0);
    EXPECT_FALSE(drag_offset_of(t.state, "fenn-2"));
    EXPECT_FALSE(model_path_of(t.state, "fenn-2"));
}

struct RevealTest : WindowsTest {
    // The window is opened here, so each test starts with one unseen window and its fallback
    // already scheduled. EXPECT is used because the return inside ASSERT does not compile in a
    // constructor.
    RevealTest() { EXPECT_TRUE(open_character_window(t.host, "fenn-1")); }
    CommandAnswer ask(const std::string& label) { return run_command(t.host, label, "ready_to_show", "{}"); }
};

// The page asks once it has drawn its character or put a message up, and again after each reload.
TEST_F(RevealTest, TheFirstAskRevealsTheWindowLaterAsksAndTheFallbackDoNothing) {
    ASSERT_TRUE(t.shell.revealed.empty());
    EXPECT_EQ(ask("fenn-1").kind, CommandAnswer::Kind::Json);
    EXPECT_EQ(t.shell.revealed, std::vector<std::string>{"fenn-1"});
    EXPECT_TRUE(t.shell.windows.at("fenn-1").revealed);
    EXPECT_EQ(ask("fenn-1").kind, CommandAnswer::Kind::Json); // a reloaded page
    // Runs the scheduled fallback; the window is already revealed, so the list must not grow.
    t.shell.run_later();
    EXPECT_EQ(t.shell.revealed, std::vector<std::string>{"fenn-1"});
}

TEST_F(RevealTest, APageThatNeverAsksIsRevealedAfterTheFallbackDelayOnce) {
    ASSERT_EQ(t.shell.later.size(), 1u);
    EXPECT_EQ(t.shell.later[0].label, "fenn-1");
    EXPECT_EQ(t.shell.later[0].delay, REVEAL_FALLBACK);
    EXPECT_EQ(REVEAL_FALLBACK, std::chrono::seconds(10));
    t.shell.run_later();
    EXPECT_EQ(t.shell.revealed, std::vector<std::string>{"fenn-1"});
    ask("fenn-1");
    EXPECT_EQ(t.shell.revealed, std::vector<std::string>{"fenn-1"});
    EXPECT_TRUE(t.shell.diagnostics.empty());
}

TEST_F(RevealTest, AsksForUnknownOrClosedWindowsAreRefusedAndAReusedLabelWaitsAgain) {
    ASSERT_TRUE(add_character(t.host, "fenn-1"));
    ask("fenn-2");
    ASSERT_TRUE(close_character(t.host, "fenn-2"));
    // One closed label, one that was not opened and one that is not a character's. The refusal's
    // text is compared word for word.
    for (const char* label : {"fenn-2", "fenn-9", "tray"}) {
        SCOPED_TRACE(label);
        const CommandAnswer a = ask(label);
        ASSERT_EQ(a.kind, CommandAnswer::Kind::Failure);
        EXPECT_EQ(a.failure, "이 창에서는 명령을 쓸 수 없습니다");
    }
    EXPECT_EQ(t.shell.revealed, std::vector<std::string>{"fenn-2"});

    // The label opens again for a new character, unseen until its own page asks, also after the
    // system's close, which leaves the runtime record behind.
    for (int opened = 2; opened <= 3; ++opened) {
        // The first round follows close_character, the second the bare erase at the end of the
        // first. Each opening adds one reveal, so the list holds as many entries as the label has
        // been opened: 2, then 3.
        ASSERT_TRUE(add_character(t.host, "fenn-1"));
        EXPECT_FALSE(t.shell.windows.at("fenn-2").revealed);
        ask("fenn-2");
        EXPECT_EQ(t.shell.revealed, std::vector<std::string>(opened, "fenn-2"));
        t.shell.windows.erase("fenn-2");
    }
}

TEST_F(WindowsTest, RuntimeReadsOfAClosedCharacterCreateNoRecord) {
    // Reading through the map's operator[] would insert an empty record; the last check shows that
    // none of these reads did, take_drag_offset included.
    EXPECT_FALSE(model_path_of(t.state, "fenn-4"));
    EXPECT_EQ(foot_ratio_of(t.state, "fenn-4"), 0);
    EXPECT_FALSE(drag_offset_of(t.state, "fenn-4"));
    EXPECT_FALSE(take_drag_offset(t.state, "fenn-4"));
    EXPECT_FALSE(t.state.runtime.value.contains("fenn-4"));
}

} // namespace
} // namespace lumikin
