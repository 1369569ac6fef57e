#pragma once
// Main layer: stands on all the others.
// The whole host: the shared state, the shell, the installer and the process-wide values, each
// layer's part of the shell bound to the one shell.
#include "doors/host/doors_host.h"
#include "host_state.h"
#include "shell.h"

#include <span>
#include <string>

namespace lumikin {

struct Host : DoorsHost {
    Host(HostState& state, Shell& shell, Installer& installer, ProcessWide& process, Network& network, TaskPool& tasks,
         std::span<const unsigned char> builtin_model = {}, std::string updater_endpoint = build::UPDATER_ENDPOINT,
         std::string updater_pubkey = build::UPDATER_PUBKEY)
        : DoorsHost{{{{state, process, tasks, shell, shell}, shell, shell},
                     state.gallery,
                     shell,
                     shell,
                     shell,
                     shell,
                     installer,
                     network,
                     builtin_model,
                     std::move(updater_endpoint),
                     std::move(updater_pubkey)},
                    state.doors,
                    shell,
                    shell,
                    shell} {}
};

} // namespace lumikin
