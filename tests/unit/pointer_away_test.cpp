/*
 * Checks how pointer readings are judged as away from the windows, and when that closes an open
 * menu. PointerFreshness remembers the spot where no window was named and corrects later readings
 * taken there; MenuAwayWatch follows readings over time and says when to close. Both take a flag
 * for XWayland, and without it readings stand as they are and an empty spot closes nothing.
 */
#include "doors/pointer_away/pointer_away.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace lumikin {
namespace {

using std::chrono::milliseconds;

// Both readings lie at the same point, so only the window flag tells them apart.
const PointerReading OVER_A_WINDOW{{500, 400}, true};
const PointerReading UNDER_NO_WINDOW{{500, 400}, false};

struct Tick {
    bool menu_open;
    // Empty when the pointer could not be read.
    std::optional<PointerReading> reading;
};
std::vector<Tick> over(size_t n) { return std::vector<Tick>(n, {true, OVER_A_WINDOW}); }
std::vector<Tick> away(size_t n) { return std::vector<Tick>(n, {true, UNDER_NO_WINDOW}); }
std::vector<Tick> joined(std::initializer_list<std::vector<Tick>> parts) {
    std::vector<Tick> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Readings in a row through XWayland, and whether each is taken as away. XWayland names no window
// once the pointer has left its windows; a window moved or mapped under that spot, or the last X
// window crossed, may be named there later while the pointer is still away.
TEST(PointerFreshness, AReadingAtTheSpotWhereXWaylandNamedNoWindowStaysAwayWhateverItNamesUntilThePointerMoves) {
    struct Case {
        const char* name;
        std::vector<PointerReading> readings;
        std::vector<bool> away;
    };
    // One pixel of movement is enough to count as a new spot, which is why moved differs from
    // named_there by 1 in x alone.
    const PointerReading left{{500, 400}, false}, named_there{{500, 400}, true}, moved{{501, 400}, true},
        elsewhere_away{{800, 100}, false}, named_elsewhere{{800, 100}, true};
    const Case cases[] = {
        {"over a window all along", {named_there, named_there}, {false, false}},
        {"away, then a window named at the same spot",
         {named_there, left, named_there, named_there},
         {false, true, true, true}},
        {"away, then the pointer moved over a window", {left, named_there, moved}, {true, true, false}},
        {"back over a window, the spot forgotten", {left, moved, named_there}, {true, false, false}},
        {"away again at another spot: that spot counts",
         {left, elsewhere_away, named_elsewhere, named_there},
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        // A new object for each case, since the remembered spot carries over from reading to
        // reading.
        PointerFreshness freshness(true);
        for (size_t i = 0; i < c.readings.size(); ++i) {
            const PointerReading judged = freshness.judged(c.readings[i]);
            EXPECT_EQ(pointer_away(judged, true), c.away[i]) << c.name << ", reading " << i;
            // Only the window flag may be corrected; the position has to come through as it was
            // read.
            EXPECT_EQ(judged.at.x, c.readings[i].at.x) << c.name;
        }
    }
}

TEST(PointerFreshness, OnAPlainXDesktopEveryReadingIsTakenAsItIs) {
    // The second reading names a window at the very spot that was empty before, and here it is
    // believed at once.
    PointerFreshness freshness(false);
    EXPECT_FALSE(freshness.judged({{500, 400}, false}).under_a_window);
    EXPECT_TRUE(freshness.judged({{500, 400}, true}).under_a_window);
}

// Readings taken every 100 ms while a menu is open through XWayland: the one that closes it.
TEST(MenuAwayWatch, ClosesAnOpenMenuOnceThePointerHasStayedAwayAfterComingOverIt) {
    struct Case {
        const char* name;
        std::vector<Tick> ticks;
        int closes_at; // -1: it stays open
    };
    // Tick i falls at i × 100 ms. In the 700 ms case the pointer leaves at tick 1, 100 ms, so tick
    // 8 at 800 ms is the first to reach 700. A slip of six ticks lasts only 500 ms from its first
    // reading to its last, and coming back starts the count again. The unreadable tick neither
    // stops nor restarts it, so that case closes at 8 as well.
    const Case cases[] = {
        {"the pointer stays over the menu", over(30), -1},
        {"opened from a native panel, the pointer not yet over it", away(30), -1},
        {"two slips off its edge and back", joined({over(1), away(6), over(1), away(6), over(1)}), -1},
        {"over it, then away for 700 ms", joined({over(1), away(10)}), 8},
        {"an unreadable pointer changes nothing", joined({over(1), away(1), {{true, std::nullopt}}, away(10)}), 8},
        {"closed meanwhile: the next menu waits for the pointer again",
         joined({over(1), away(1), {{false, UNDER_NO_WINDOW}}, away(30)}), -1},
    };
    for (const Case& c : cases) {
        MenuAwayWatch watch(true);
        Instant now{};
        int closed_at = -1;
        // Stops at the first close, so closed_at holds the earliest tick; the clock moves on
        // together with i.
        for (size_t i = 0; i < c.ticks.size() && closed_at < 0; ++i, now += milliseconds(100))
            if (watch.closes(c.ticks[i].menu_open, c.ticks[i].reading, now)) closed_at = int(i);
        EXPECT_EQ(closed_at, c.closes_at) << c.name;
    }
}

TEST(MenuAwayWatch, OnAPlainXDesktopThePointerOverTheRootNeverClosesAMenu) {
    MenuAwayWatch watch(false);
    Instant now{};
    EXPECT_FALSE(watch.closes(true, OVER_A_WINDOW, now));
    // The clock advances before each call, so these readings run from 100 to 5000 ms, far beyond
    // the 700 ms that close a menu through XWayland.
    for (const Tick& t : away(50)) EXPECT_FALSE(watch.closes(t.menu_open, t.reading, now += milliseconds(100)));
}

} // namespace
} // namespace lumikin
