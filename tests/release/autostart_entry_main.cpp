// Writes the autostart entry the program writes when starting with the desktop is switched on,
// for the release check to validate: lumikin_autostart_entry PROGRAM (under XDG_CONFIG_HOME).
#include "autostart.h"
#include "environment.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    const lumikin::Status written =
        lumikin::platform::switch_autostart(true, argv[1], lumikin::platform::process_environment());
    if (!written) std::fprintf(stderr, "%s\n", written.error().c_str());
    return written ? 0 : 1;
}
