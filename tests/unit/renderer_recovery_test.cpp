/*
 * Checks what happens when windows lose their renderer, first in the bare counter and then through
 * a fake host. RendererLosses keeps the recent losses by window label and answers with a reload
 * after a wait, the end of the program, or nothing more because the end is already under way.
 * renderer_lost acts on that answer: it resets the window's mouse state at once and queues the
 * reload in the fake shell. The tests move the host's clock by hand and run the queue with
 * run_later, so no real time passes.
 */
#include "exit_status.h"
#include "fake_shell.h"
#include "windows/fenn_runtime.h"
#include "windows/renderer_recovery.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
using testing::TestHost;
using Then = RendererLosses::Answer::Then;

TEST(RendererLosses, WaitsLongerEachTimeAndEndsAtAWindowsThirdLossWithinAMinute) {
    struct Loss {
        const char* label;
        std::chrono::seconds at;
    };
    struct Case {
        const char* name;
        std::vector<Loss> losses;
        Then then;
        std::chrono::milliseconds wait;
    };
    // The wait is 500 ms for each loss still counted: one gives 500 ms, two give 1000 ms. A loss
    // exactly 60 s old no longer counts, so with losses at 0, 10 and 60 s two remain, while a
    // third at 59 s ends the program.
    const Case cases[] = {
        {"first loss", {{"fenn-1", 0s}}, Then::reload, 500ms},
        {"second within the minute", {{"fenn-1", 0s}, {"fenn-1", 10s}}, Then::reload, 1000ms},
        {"third within the minute", {{"fenn-1", 0s}, {"fenn-1", 10s}, {"fenn-1", 59s}}, Then::end_program, 0ms},
        {"the first has aged out by the third",
         {{"fenn-1", 0s}, {"fenn-1", 10s}, {"fenn-1", 60s}},
         Then::reload,
         1000ms},
        {"one a minute forever",
         {{"fenn-1", 0s}, {"fenn-1", 60s}, {"fenn-1", 120s}, {"fenn-1", 180s}},
         Then::reload,
         500ms},
        {"windows are counted apart", {{"fenn-1", 0s}, {"fenn-1", 1s}, {"fenn-2", 2s}}, Then::reload, 500ms},
        {"the others once the end is on its way",
         {{"fenn-1", 0s}, {"fenn-2", 0s}, {"fenn-1", 1s}, {"fenn-2", 1s}, {"fenn-1", 2s}, {"fenn-2", 2s}},
         Then::already_ending,
         0ms},
    };
    for (const auto& c : cases) {
        RendererLosses losses;
        RendererLosses::Answer answer{};
        // Every loss goes through the same counter, but just the answer to the last one is kept
        // and checked.
        for (const auto& loss : c.losses) answer = losses.lost(loss.label, Instant{} + loss.at);
        EXPECT_EQ(answer.then, c.then) << c.name;
        // The wait has a meaning for a reload alone; the 0ms in the other rows is not compared.
        if (c.then == Then::reload) {
            EXPECT_EQ(answer.wait, c.wait) << c.name;
        }
    }
}

// The loss as every window of the one renderer sees it at once.
struct LostRenderer : ::testing::Test {
    LostRenderer() {
        for (const char* label : {"fenn-1", "fenn-2"}) t.shell.add_window(label, {0, 0, 288, 384});
    }
    void lose_every_page() {
        // Three rounds fall 5 s apart, well inside the minute in which losses are counted
        // together.
        t.clock_now += 5s;
        for (const char* label : {"fenn-1", "fenn-2"}) {
            // Puts the window in the opposite of the expected state: it catches clicks, is being
            // dragged and has the pointer over it. Without this the checks for the reset would
            // pass even if nothing were reset.
            t.shell.windows[label].ignore_mouse = false;
            set_drag_offset(t.state, label, {10, 20});
            t.host.touch_activity(label, true);
            // The label is captured by value because the callback runs from the shell's queue,
            // after this loop has ended.
            renderer_lost(t.host, label, losses, [this, label] { reloads.push_back(label); });
        }
    }
    TestHost t;
    RendererLosses losses;
    std::vector<std::string> reloads;
};

TEST_F(LostRenderer, LetsClicksThroughAndFreesThePageAtOnceButReloadsOnlyAfterTheWait) {
    lose_every_page();

    for (const char* label : {"fenn-1", "fenn-2"}) {
        EXPECT_TRUE(t.shell.windows[label].ignore_mouse) << label;
        EXPECT_FALSE(drag_offset_of(t.state, label)) << label;
        EXPECT_FALSE(t.process.activity.entry(label)->pointer_over) << label;
    }
    EXPECT_TRUE(reloads.empty());
    ASSERT_EQ(t.shell.later.size(), 2u);
    EXPECT_EQ(t.shell.later[0].delay, RENDERER_RELOAD_WAIT);
    EXPECT_EQ(t.shell.later[0].label, "fenn-1");
    t.shell.run_later();
    EXPECT_EQ(reloads, (std::vector<std::string>{"fenn-1", "fenn-2"}));
    // The fake shell still holds -1, meaning no exit was asked for.
    EXPECT_EQ(t.shell.exit_code, -1);
}

TEST_F(LostRenderer, TheThirdLossEndsTheProgramWithOneLineAndTheStatusTheWatchdogRestartsOn) {
    // In the third round fenn-1 ends the program and fenn-2 finds it already ending. That is why
    // one diagnostic comes out and not two.
    for (int loss = 1; loss <= 3; ++loss) {
        lose_every_page();
        t.shell.run_later();
    }
    EXPECT_EQ(reloads.size(), 4u); // two each, none after the third loss
    EXPECT_EQ(t.shell.exit_code, EXIT_STATUS_RENDERER_GAVE_UP);
    ASSERT_EQ(t.shell.diagnostics.size(), 1u);
    EXPECT_NE(t.shell.diagnostics[0].find("세 번"), std::string::npos);
}

} // namespace
} // namespace lumikin
