/*
 * Checks work_areas(), which turns monitor rectangles and a PanelReport into one usable rectangle
 * per monitor, in the order the monitors were given. The first test feeds it panels and their
 * struts alone. The second adds areas published per monitor and one area for the whole desktop,
 * and pins which source wins. Both run a table of cases and print the case's label on a mismatch.
 */
#include "placement/work_areas/work_areas.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using Rects = std::vector<Rect>;

// 1280×720 on the left of 1920×1080, tops level: the screen is 3200×1080.
const Rect LEFT{0, 0, 1280, 720}, RIGHT{1280, 0, 1920, 1080};
const SizeI TWO{3200, 1080}, ONE{1920, 1080};

// A panel along the bottom of the monitor, 30 px tall, its strut counted from the screen's bottom.
Panel bottom_panel(const Rect& m, SizeI screen) {
    Struts s;
    // For LEFT on TWO this is 1080 - (0 + 720 - 30) = 390 rather than 30, because that monitor
    // ends 360 px above the screen's bottom; for RIGHT it is 30.
    s.bottom = int64_t(screen.height) - (m.y + m.height - 30);
    s.bottom_start_x = m.x;
    // The end is inclusive: LEFT's panel covers 0 to 1279. Without the -1 it would also claim
    // column 1280, RIGHT's first.
    s.bottom_end_x = int64_t(m.x) + m.width - 1;
    return {{m.x, m.y + m.height - 30, m.width, 30}, s};
}

TEST(WorkAreas, MonitorsLoseWhatTheirOwnPanelsKeepFree) {
    Struts left_bar; // 48 px down the left side of the right monitor
    // Counted from the screen's left edge, so the strut runs across all of LEFT. LEFT must still
    // come out whole, while RIGHT starts at 1328 and keeps 1872 px of width.
    left_bar.left = 1280 + 48;
    left_bar.left_start_y = 0;
    left_bar.left_end_y = 1079;
    Struts top_bar = full_edge_struts(0, 0, 32, 0, ONE);
    struct Case {
        const char* what;
        Rects monitors;
        PanelReport report;
        Rects expected;
    };
    const Case cases[] = {
        {"one monitor, a bottom panel",
         {{0, 0, 1920, 1080}},
         {ONE, {bottom_panel({0, 0, 1920, 1080}, ONE)}},
         {{0, 0, 1920, 1050}}},
        {"one monitor, a top panel with the plain strut",
         {{0, 0, 1920, 1080}},
         {ONE, {{{0, 0, 1920, 32}, top_bar}}},
         {{0, 32, 1920, 1048}}},
        {"two of different heights without panels", {LEFT, RIGHT}, {TWO}, {LEFT, RIGHT}},
        {"two of different heights, a panel on each",
         {LEFT, RIGHT},
         {TWO, {bottom_panel(LEFT, TWO), bottom_panel(RIGHT, TWO)}},
         {{0, 0, 1280, 690}, {1280, 0, 1920, 1050}}},
        {"a panel on the shorter one only",
         {LEFT, RIGHT},
         {TWO, {bottom_panel(LEFT, TWO)}},
         {{0, 0, 1280, 690}, RIGHT}},
        {"a panel on the taller one only",
         {LEFT, RIGHT},
         {TWO, {bottom_panel(RIGHT, TWO)}},
         {LEFT, {1280, 0, 1920, 1050}}},
        {"a vertical panel on the inner side of the right monitor",
         {LEFT, RIGHT},
         {TWO, {{{1280, 0, 48, 1080}, left_bar}}},
         {LEFT, {1328, 0, 1872, 1080}}},
        {"the plain strut of a window on the other monitor spans the whole screen",
         {LEFT, RIGHT},
         {TWO, {{{1280, 1050, 1920, 30}, full_edge_struts(0, 0, 0, 30, TWO)}}},
         {LEFT, {1280, 0, 1920, 1050}}},
        {"a window without struts keeps nothing", {LEFT, RIGHT}, {TWO, {{{0, 690, 1280, 30}, {}}}}, {LEFT, RIGHT}},
        {"a strut that would reach past the monitor is left out",
         {LEFT, RIGHT},
         {TWO, {{{0, 690, 1280, 30}, full_edge_struts(0, 0, 0, 2000, TWO)}}},
         {LEFT, RIGHT}},
    };
    for (const Case& c : cases) EXPECT_EQ(work_areas(c.monitors, c.report), c.expected) << c.what;
}

TEST(WorkAreas, PublishedAreasFirstTheDesktopsSingleAreaLast) {
    const Rect whole_screen_area{0, 0, 3200, 1050};
    struct Case {
        const char* what;
        PanelReport report;
        Rects expected;
    };
    // The first case lists the published areas right monitor first, yet expects them in monitor
    // order, so they are matched by where they lie and not by index. The last one's area does not
    // touch RIGHT, which must then stay whole instead of becoming empty.
    const Case cases[] = {
        {"each monitor's published area, whatever the panels say",
         {TWO, {bottom_panel(LEFT, TWO)}, {{1280, 0, 1920, 1040}, {0, 24, 1280, 696}}},
         {{0, 24, 1280, 696}, {1280, 0, 1920, 1040}}},
        {"a monitor without a published area falls back to its panels",
         {TWO, {bottom_panel(LEFT, TWO)}, {{1280, 0, 1920, 1040}}},
         {{0, 0, 1280, 690}, {1280, 0, 1920, 1040}}},
        {"panels come before the desktop's single area",
         {TWO, {bottom_panel(RIGHT, TWO)}, {}, whole_screen_area},
         {LEFT, {1280, 0, 1920, 1050}}},
        {"without panels, the single area cut to each monitor",
         {TWO, {}, {}, whole_screen_area},
         {LEFT, {1280, 0, 1920, 1050}}},
        {"a single area missing a monitor leaves it whole", {TWO, {}, {}, Rect{0, 0, 1280, 720}}, {LEFT, RIGHT}},
    };
    for (const Case& c : cases) EXPECT_EQ(work_areas({LEFT, RIGHT}, c.report), c.expected) << c.what;
}

} // namespace
} // namespace lumikin
