#include "doors/pointer_away/pointer_away.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace lumikin {
namespace {

using std::chrono::milliseconds;

const PointerReading OVER_A_WINDOW{{500, 400}, true};
const PointerReading UNDER_NO_WINDOW{{500, 400}, false};

struct Tick {
    bool menu_open;
    std::optional<PointerReading> reading;
};
std::vector<Tick> over(size_t n) { return std::vector<Tick>(n, {true, OVER_A_WINDOW}); }
std::vector<Tick> away(size_t n) { return std::vector<Tick>(n, {true, UNDER_NO_WINDOW}); }
std::vector<Tick> joined(std::initializer_list<std::vector<Tick>> parts) {
    std::vector<Tick> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Readings taken every 100 ms while a menu is open through XWayland: the one that closes it.
TEST(MenuAwayWatch, ClosesAnOpenMenuOnceThePointerHasStayedAwayAfterComingOverIt) {
    struct Case {
        const char* name;
        std::vector<Tick> ticks;
        int closes_at; // -1: it stays open
    };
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
        for (size_t i = 0; i < c.ticks.size() && closed_at < 0; ++i, now += milliseconds(100))
            if (watch.closes(c.ticks[i].menu_open, c.ticks[i].reading, now)) closed_at = int(i);
        EXPECT_EQ(closed_at, c.closes_at) << c.name;
    }
}

TEST(MenuAwayWatch, OnAPlainXDesktopThePointerOverTheRootNeverClosesAMenu) {
    MenuAwayWatch watch(false);
    Instant now{};
    EXPECT_FALSE(watch.closes(true, OVER_A_WINDOW, now));
    for (const Tick& t : away(50)) EXPECT_FALSE(watch.closes(t.menu_open, t.reading, now += milliseconds(100)));
}

} // namespace
} // namespace lumikin
