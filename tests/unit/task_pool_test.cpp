#include "tasks/task_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        ASSERT_TRUE(
            pool.run([&] { first_saw_second = seen.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }));
        ASSERT_TRUE(pool.run([&] { second_ran.set_value(); }));
    }
    EXPECT_TRUE(first_saw_second);
}

TEST(TaskPool, FinishesWhatIsQueuedBeforeItGoes) {
    std::atomic<int> ran{0};
    {
        TaskPool pool(1);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.run([&] { ++ran; }));
    }
    EXPECT_EQ(ran, 5);
}

// The system refuses a thread: a task no running thread can take fails at once; one a running
// thread will reach waits its turn.
TEST(TaskPool, ATaskRunsOnlyWhereAThreadCanTakeIt) {
    struct Case {
        const char* name;
        int threads_granted; // starts the system allows before it refuses
        std::vector<bool> accepted;
    };
    const Case cases[] = {
        {"no thread at all", 0, {false, false}},
        {"one thread, then none", 1, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int granted = 0;
        std::atomic<int> ran{0};
        {
            TaskPool pool(4, [&](std::function<void()> body) -> Result<std::thread> {
                if (granted == c.threads_granted) return Result<std::thread>::failure(thread_refused_text("자원 부족"));
                ++granted;
                return std::thread(std::move(body));
            });
            std::vector<bool> accepted;
            for (size_t i = 0; i < c.accepted.size(); ++i) {
                Status started = pool.run([&] { ++ran; });
                accepted.push_back(started.ok());
                if (!started) {
                    EXPECT_EQ(started.error(), "작업 스레드를 시작할 수 없습니다: 자원 부족");
                }
            }
            EXPECT_EQ(accepted, c.accepted);
        }
        EXPECT_EQ(ran, int(std::count(c.accepted.begin(), c.accepted.end(), true)));
    }
}

} // namespace
} // namespace lumikin
