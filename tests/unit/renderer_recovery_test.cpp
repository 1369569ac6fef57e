#include "fake_shell.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/renderer_recovery.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
using testing::TestHost;

TEST(RendererLosses, WaitsLongerEachTimeAndStaysDownAtTheThirdLossWithinAMinute) {
    struct Case {
        const char* name;
        std::vector<std::chrono::seconds> at;
        std::optional<std::chrono::milliseconds> last_wait;
    };
    const Case cases[] = {
        {"first loss", {0s}, 500ms},
        {"second within the minute", {0s, 10s}, 1000ms},
        {"third within the minute", {0s, 10s, 59s}, std::nullopt},
        {"the first has aged out by the third", {0s, 10s, 60s}, 1000ms},
        {"one a minute forever", {0s, 60s, 120s, 180s}, 500ms},
    };
    for (const auto& c : cases) {
        RendererLosses losses;
        std::optional<std::chrono::milliseconds> wait;
        for (auto s : c.at) wait = losses.lost(Instant{} + s);
        EXPECT_EQ(wait, c.last_wait) << c.name;
    }
}

TEST(RendererLost, LetsClicksThroughFreesTheDragAndSaysOnceWhenItGivesUp) {
    TestHost t;
    t.shell.add_window("fenn-1", {0, 0, 288, 384});
    RendererLosses losses;
    for (int loss = 1; loss <= 3; ++loss) {
        t.shell.windows["fenn-1"].ignore_mouse = false;
        set_drag_offset(t.state, "fenn-1", {10, 20});
        t.host.touch_activity("fenn-1", true);
        t.clock_now += 5s;

        const auto wait = renderer_lost(t.host, "fenn-1", losses);

        EXPECT_EQ(wait.has_value(), loss < 3) << loss;
        EXPECT_TRUE(t.shell.windows["fenn-1"].ignore_mouse) << loss;
        EXPECT_FALSE(drag_offset_of(t.state, "fenn-1")) << loss;
        EXPECT_FALSE(t.process.activity.entry("fenn-1")->pointer_over) << loss;
        EXPECT_EQ(t.shell.diagnostics.size(), loss < 3 ? 0u : 1u) << loss;
    }
    EXPECT_NE(t.shell.diagnostics.at(0).find("fenn-1"), std::string::npos);
}

} // namespace
} // namespace lumikin
