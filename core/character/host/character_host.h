#pragma once
// Character layer: stands on placement and the ground.
// What a character's operations work with: placement's host, the gallery's state, the stacking, messages, folders,
// the network, the program's replacement and its installer, and the compiled-in model and update server.
#include "build_settings.h"
#include "folders.h"
#include "gallery_state.h"
#include "installer.h"
#include "messages.h"
#include "network.h"
#include "placement/host/placement_host.h"
#include "replacement.h"
#include "stacking.h"

#include <span>
#include <string>

namespace lumikin {

struct CharacterHost : PlacementHost {
    GalleryState& gallery_state;
    Stacking& stacking;
    Messages& messages;
    Folders& folders;
    Replacement& replacement;
    Installer& installer;
    Network& network;
    std::span<const unsigned char> builtin_model{}; // the bytes behind "bundled://nimbi.vrm"
    // The update manifest URL; the gallery lives in its folder. Compiled in; tests give their own.
    std::string updater_endpoint = build::UPDATER_ENDPOINT;
    // The minisign public key every update package must be signed with (base64 of the key file).
    std::string updater_pubkey = build::UPDATER_PUBKEY;
};

} // namespace lumikin
