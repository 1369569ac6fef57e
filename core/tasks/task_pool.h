#pragma once
// A small pool of plain threads for background work that may wait on the network or the disk:
// catalogue fetches, downloads, update checks. Never the main thread, never the command pool.
#include "../result.h"
#include "thread_start.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumikin {

class TaskPool {
public:
    // Threads are started as work arrives, up to `max_threads`; later tasks queue.
    explicit TaskPool(size_t max_threads, ThreadStarter start = start_thread);
    // Runs what is queued to its end, cuts pauses short, then joins the threads.
    ~TaskPool() { finish(); }
    // What the end does, for an owner whose tasks use things that go before the pool; later
    // work is dropped.
    void finish();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Fails only when no thread runs and none can be started: the task would never run.
    Status run(std::function<void()> task);
    // Returns once nothing is queued or running (tasks a task starts included).
    void wait_until_idle();
    // A sleep for a task on this pool, cut short when the pool is being destroyed: false then.
    bool pause(std::chrono::steady_clock::duration length);

private:
    void work();

    const size_t max_threads_;
    const ThreadStarter start_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable stop_; // pauses only, so that new work never wakes a pause instead of a worker
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::condition_variable idle_changed_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace lumikin
