#include "task_pool.h"

namespace lumikin {

TaskPool::TaskPool(size_t max_threads, ThreadStarter start)
    : max_threads_(max_threads == 0 ? 1 : max_threads), start_(std::move(start)) {}

void TaskPool::finish() {
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    stop_.notify_all();
    for (std::thread& t : threads) t.join();
}

Status TaskPool::run(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return {};
        queue_.push_back(std::move(task));
        // A long download must not hold up a short fetch while there is room for another thread.
        if (idle_ < queue_.size() && threads_.size() < max_threads_) {
            Result<std::thread> started = start_([this] { work(); });
            if (started) threads_.push_back(std::move(started.value()));
            // A running thread takes the task in its turn; without one it would wait for ever.
            else if (threads_.empty()) {
                queue_.pop_back();
                return Status::failure(started.error());
            }
        }
    }
    wake_.notify_one();
    return {};
}

void TaskPool::wait_until_idle() {
    std::unique_lock guard(lock_);
    idle_changed_.wait(guard, [this] { return queue_.empty() && idle_ == threads_.size(); });
}

bool TaskPool::pause(std::chrono::steady_clock::duration length) {
    std::unique_lock guard(lock_);
    return !stop_.wait_for(guard, length, [this] { return stopping_; });
}

void TaskPool::work() {
    std::unique_lock guard(lock_);
    for (;;) {
        ++idle_;
        idle_changed_.notify_all();
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return; // stopping, nothing left
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        guard.unlock();
        task();
        guard.lock();
    }
}

} // namespace lumikin
