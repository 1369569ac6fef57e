#include "ground/tasks/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace lumikin {
namespace {

TEST(TaskPool, ALongTaskDoesNotHoldUpTheNextWhileThereIsRoomForAThread) {
    std::promise<void> second_ran;
    std::future<void> seen = second_ran.get_future();
    std::atomic<bool> first_saw_second{false};
    {
        TaskPool pool(2);
        // The wait is only a guard: a pool that ran one task at a time would make it give up.
        pool.run([&] { first_saw_second = seen.wait_for(std::chrono::seconds(10)) == std::future_status::ready; });
        pool.run([&] { second_ran.set_value(); });
    }
    EXPECT_TRUE(first_saw_second);
}

TEST(TaskPool, FinishesWhatIsQueuedBeforeItGoes) {
    std::atomic<int> ran{0};
    {
        TaskPool pool(1);
        for (int i = 0; i < 5; ++i) pool.run([&] { ++ran; });
    }
    EXPECT_EQ(ran, 5);
}

} // namespace
} // namespace lumikin
