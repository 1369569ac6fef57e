/*
 * Decides at program start whether this process watches or draws: an empty answer sends the caller
 * on to draw, a number is the status to end with. The watching itself is done by watch, which gets
 * its clocks, pause, child start and desktop check from here as callbacks.
 */
#include "watchdog_entry.h"

#include "app_folders.h"
#include "app_version.h"
#include "desktop_session.h"
#include "main/watchdog/watch.h"
#include "watched_child.h"

#include <cstdio>

namespace lumikin {
namespace {

void diagnostic(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

std::optional<int> watch_drawing_process(int argc, char** argv) {
    // This comes before anything is started: a watched child that went past it would start a child
    // of its own, and so on without end.
    if (platform::take_watched_mark()) return std::nullopt;
    const platform::Environment env = platform::process_environment();
    const platform::Command command = platform::own_command(argc, argv);
    const Result<ChildEnd> end = watch({
        .start_child = [&](bool after_crash) { return platform::start_watched(command, after_crash); },
        .now = platform::awake_clock,
        .wall_clock = [] { return std::chrono::system_clock::now(); },
        .pause = platform::pause_before_restart,
        .desktop_gone = [&] { return !platform::display_platform(env); },
        .diagnostic = diagnostic,
        .files = {platform::state_folder(env)},
        .version = app_version(),
    });
    if (!end) {
        diagnostic("감시 없이 시작합니다: " + end.error());
        return std::nullopt;
    }
    return platform::exit_status_after(end.value());
}

} // namespace lumikin
