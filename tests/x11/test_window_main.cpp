// A window for end-to-end tests: lumikin_test_window TITLE X Y WIDTH HEIGHT [fullscreen|panel]. A
// panel is a dock that keeps the room from its top edge to the screen's bottom free along its
// width, as a bottom panel on a monitor of a wider or taller screen does. It stays until the
// process is ended.
#include "test_windows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s TITLE X Y WIDTH HEIGHT [fullscreen|panel]\n", argv[0]);
        return 2;
    }
    lumikin::testing::x11::TestDesktop d;
    if (!d.connected()) return 1;
    lumikin::testing::x11::WindowOptions o;
    o.title = argv[1];
    o.x = int16_t(std::atoi(argv[2]));
    o.y = int16_t(std::atoi(argv[3]));
    o.width = uint16_t(std::atoi(argv[4]));
    o.height = uint16_t(std::atoi(argv[5]));
    o.pid = uint32_t(getpid());
    const std::string form = argc > 6 ? argv[6] : "";
    if (form == "panel") {
        o.type = "_NET_WM_WINDOW_TYPE_DOCK";
        const uint32_t bottom = uint32_t(d.root_size().height - o.y);
        o.strut_partial = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, uint32_t(o.x), uint32_t(o.x + o.width - 1)};
    }
    const xcb_window_t w = d.create(o);
    if (form == "fullscreen") d.add_state(w, "_NET_WM_STATE_FULLSCREEN");
    d.activate(w);
    for (;;) pause();
}
