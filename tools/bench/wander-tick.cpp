// Benchmark, not a test: one wander tick for 10 wandering characters over 50 other windows,
// against the 40 ms between ticks; desktop reads are the core's fake, so this is the engine's own cost.
#include "fake_shell.h"
#include "character/wander/wander.h"
#include "placement/ledges/ledges.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

using namespace lumikin;
using namespace std::chrono_literals;
using Wall = std::chrono::steady_clock;

int main() {
    // 25 ticks of 40 ms make a second, so 3000 ticks stand for two minutes of wandering.
    constexpr int CHARACTERS = 10, FRAMES = 50, TICKS = 25 * 120;
    testing::TestHost t;
    t.process.take_program_start();
    // The fixed seed gives the same window layout on every run, which keeps results comparable.
    std::mt19937 random(7);
    for (int i = 0; i < CHARACTERS; ++i) {
        const std::string label = "fenn-" + std::to_string(i + 1);
        // 656 + 384 = 1040, so each character starts with its bottom edge on the bottom of the
        // work area.
        t.shell.add_window(label, {int32_t(100 + i * 150), 656, 288, 384}).work_area = Rect{0, 0, 1920, 1040};
        FennConfig c;
        c.wander = true;
        c.wander_minutes = 1;
        c.wander_on_windows = true;
        t.state.settings.value.fenns[label] = c;
    }
    for (int i = 0; i < FRAMES; ++i)
        t.shell.frames.push_back({int32_t(random() % 1700), int32_t(60 + random() % 800), int32_t(240 + random() % 900),
                                  int32_t(120 + random() % 600)});
    t.clock_now += 61s; // every character is past its minute
    Wanderer wanderer(t.host, [] { return std::chrono::system_clock::now(); });

    std::vector<double> micros;
    for (int i = 0; i < TICKS; ++i) {
        // The host's clock is stepped by hand, so the loop never sleeps; the real clock times only
        // the tick itself.
        t.clock_now += 40ms;
        const auto start = Wall::now();
        wanderer.tick();
        micros.push_back(std::chrono::duration<double, std::micro>(Wall::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    // The percentile relies on the sort above: of 3000 samples it takes index 2970, leaving 29 at
    // or above it.
    const double mean = sum / micros.size(), p99 = micros[micros.size() * 99 / 100];

    const auto ledges_start = Wall::now();
    size_t built = 0;
    // Summing the sizes puts each result to use; the input never changes, so dividing by 1000
    // gives the ledges of one call.
    for (int i = 0; i < 1000; ++i) built += build_ledges(t.shell.frames, {0, 0, 1920, 1040}, 1.0).size();
    const double ledges = std::chrono::duration<double, std::micro>(Wall::now() - ledges_start).count() / 1000;

    // 40 ms is 40000 us, so mean / 400 is already a percentage: a mean of 200 us prints as 0.500%.
    std::printf("wander tick, %d characters, %d frames: mean %.1f us, p99 %.1f us = %.3f%% of the 40 ms period\n",
                CHARACTERS, FRAMES, mean, p99, mean / 400);
    std::printf("build_ledges for %d frames: %.1f us (%zu ledges)\n", FRAMES, ledges, built / 1000);
    return 0;
}
