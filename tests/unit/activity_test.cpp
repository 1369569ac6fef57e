/*
 * Checks two pieces of process-wide state: a record of pointer touches per label, which gives the
 * idle time, and a program start read from a replaceable clock. Times are passed in or come from a
 * lambda, so nothing waits.
 */
#include "ground/process_wide.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using namespace std::chrono_literals;

TEST(ActivityRecord, IdleTimeCountsFromTheLastTouchOrTheStartAndIsZeroWhileThePointerIsOver) {
    ActivityRecord record;
    const Instant start{};
    EXPECT_EQ(record.idle_time("fenn-1", start, start + 90s), 90s); // never touched
    record.touch("fenn-1", false, start + 60s);
    EXPECT_EQ(record.idle_time("fenn-1", start, start + 90s), 30s);
    record.touch("fenn-1", true, start + 70s);
    EXPECT_EQ(record.idle_time("fenn-1", start, start + 500s), 0s);
    EXPECT_EQ(record.idle_time("fenn-2", start, start + 5s), 5s); // each label on its own
}

TEST(ProcessWide, TheProgramStartIsTakenOnce) {
    ProcessWide process;
    Instant now{};
    process.now = [&] { return now; };
    now += 3s;
    process.take_program_start();
    now += 7s;
    // The clock now stands at 10 s, and the start must stay at 3 s.
    process.take_program_start();
    EXPECT_EQ(process.program_start, Instant{} + 3s);
}

} // namespace
} // namespace lumikin
