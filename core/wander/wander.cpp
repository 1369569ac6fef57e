#include "wander.h"

namespace lumikin {

// Wandering is not built yet: characters stay where they were put.
void wander_loop(Host&) {}

} // namespace lumikin
