#pragma once
// Ground layer: stands on nothing else of the core.
// What the ground's operations work with: the shared state, the process-wide values, the
// background tasks, and the program's own outside calls. Each higher layer's host adds its own.
#include "diagnostics.h"
#include "ground/process_wide.h"
#include "ground/state/ground_state.h"
#include "ground/tasks/task_pool.h"
#include "program.h"

#include <functional>
#include <string>

namespace lumikin {

struct GroundHost {
    GroundState& state;
    ProcessWide& process;
    TaskPool& tasks; // catalogue fetches, downloads and update checks
    Diagnostics& diagnostics;
    Program& program;

    // Work started after setup: when no thread can be had for it, a diagnostic line says so.
    void run_in_background(std::function<void()> task) {
        if (Status started = tasks.run(std::move(task)); !started) diagnostics.diagnostic(started.error());
    }

    void touch_activity(const std::string& label, bool pointer_over) {
        process.activity.touch(label, pointer_over, process.now());
    }
};

} // namespace lumikin
