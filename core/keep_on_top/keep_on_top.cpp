#include "keep_on_top.h"

namespace lumikin {

// Raising characters above other topmost windows is not built yet; the window manager's
// always-on-top state alone keeps them in front until then.
void keep_on_top_loop(Host&) {}

} // namespace lumikin
