// A window for end-to-end tests: lumikin_test_window TITLE X Y WIDTH HEIGHT [fullscreen]. It
// stays until the process is ended.
#include "test_windows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s TITLE X Y WIDTH HEIGHT [fullscreen]\n", argv[0]);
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
    const xcb_window_t w = d.create(o);
    if (argc > 6 && std::string(argv[6]) == "fullscreen") d.add_state(w, "_NET_WM_STATE_FULLSCREEN");
    d.activate(w);
    for (;;) pause();
}
