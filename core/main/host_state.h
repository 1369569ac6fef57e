#pragma once
// Main layer: stands on all the others.
// The one shared object of the host, made once by the program: each layer is handed its own part.
#include "character/host/gallery_state.h"
#include "doors/host/doors_state.h"
#include "ground/state/ground_state.h"

namespace lumikin {

struct HostState : GroundState {
    using GroundState::GroundState;
    GalleryState gallery;
    DoorsState doors;
};

} // namespace lumikin
