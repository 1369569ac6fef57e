#pragma once
// The program started again as its own watched drawing process: the same file and arguments,
// marked so that it knows, and ended with the process that started it.
#include "result.h"
#include "watchdog/child_end.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumikin::platform {

struct Command {
    std::filesystem::path program;
    std::vector<std::string> arguments; // the first is the name it is started under
};

// This program's own file and arguments as it was started.
Command own_command(int argc, char** argv);

// True in a process that run_watched started. The mark is cleared, so that a program this one
// starts in turn (an update's new version) watches a drawing process of its own.
bool take_watched_mark();

// Starts the command marked as watched, to end when this process ends however that comes, and
// waits for it to end.
Result<ChildEnd> run_watched(const Command& command);

// The status this process ends with after the watched one ended so.
int exit_status_after(const ChildEnd& end);

} // namespace lumikin::platform
