#pragma once
// The three values that live outside the shared state: the activity record, the program-start
// instant and the count of menus on screen. The clock is injected so idle time is testable.
#include "result.h"
#include "ground/tasks/thread_start.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lumikin {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

class ActivityRecord {
public:
    struct Entry {
        Instant last_touch;
        bool pointer_over = false;
    };

    void touch(const std::string& label, bool pointer_over, Instant now);
    std::optional<Entry> entry(const std::string& label) const;
    // 0 while the pointer is over it, else the time since its last touch (or since `start`).
    Clock::duration idle_time(const std::string& label, Instant start, Instant now) const;

private:
    mutable std::mutex lock_;
    std::map<std::string, Entry> entries_;
};

struct ProcessWide {
    std::function<Instant()> now = [] { return Clock::now(); };
    // Starts a loop that lives as long as the process and is never joined; tests keep it instead.
    std::function<Status(std::function<void()>)> start_background = [](std::function<void()> loop) -> Status {
        Result<std::thread> started = start_thread(std::move(loop));
        if (!started) return Status::failure(started.error());
        started.value().detach();
        return {};
    };
    ActivityRecord activity;
    std::once_flag start_taken;
    Instant program_start{};
    std::atomic<int> open_menu_count{0};

    void take_program_start() {
        std::call_once(start_taken, [this] { program_start = now(); });
    }
};

} // namespace lumikin
