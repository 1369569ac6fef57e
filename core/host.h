#pragma once
// What every host operation works with: the shared state, the shell and the process-wide values.
#include "build_settings.h"
#include "host_state.h"
#include "net/network.h"
#include "process_wide.h"
#include "shell.h"
#include "tasks/task_pool.h"

#include <span>

namespace lumikin {

struct Host {
    HostState& state;
    Shell& shell;
    ProcessWide& process;
    Network& network;
    TaskPool& tasks;                                // catalogue fetches, downloads and update checks
    std::span<const unsigned char> builtin_model{}; // the bytes behind "bundled://nimbi.vrm"
    // The update manifest URL; the gallery lives in its folder. Compiled in; tests give their own.
    std::string updater_endpoint = build::UPDATER_ENDPOINT;
    // The minisign public key every update package must be signed with (base64 of the key file).
    std::string updater_pubkey = build::UPDATER_PUBKEY;

    // Work started after setup: when no thread can be had for it, a diagnostic line says so.
    void run_in_background(std::function<void()> task) {
        if (Status started = tasks.run(std::move(task)); !started) shell.diagnostic(started.error());
    }

    void touch_activity(const std::string& label, bool pointer_over) {
        process.activity.touch(label, pointer_over, process.now());
    }
};

} // namespace lumikin
