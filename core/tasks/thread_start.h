#pragma once
// Starting a thread as a value: the system may refuse one (a process or memory limit), and the
// program then says so instead of ending in an uncaught exception.
#include "../result.h"

#include <functional>
#include <thread>

namespace lumikin {

using ThreadStarter = std::function<Result<std::thread>(std::function<void()>)>;

Result<std::thread> start_thread(std::function<void()> body);

// The failure text of a thread the system would not start.
std::string thread_refused_text(const std::string& reason);

} // namespace lumikin
