#pragma once
// What every host operation works with: the shared state, the shell and the process-wide values.
#include "host_state.h"
#include "process_wide.h"
#include "shell.h"

#include <span>

namespace lumikin {

struct Host {
    HostState& state;
    Shell& shell;
    ProcessWide& process;
    std::span<const unsigned char> builtin_model{}; // the bytes behind "bundled://nimbi.vrm"

    void touch_activity(const std::string& label, bool pointer_over) {
        process.activity.touch(label, pointer_over, process.now());
    }
};

} // namespace lumikin
