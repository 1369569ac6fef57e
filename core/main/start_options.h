#pragma once
// The switches the program reads from its command line. Anything it does not know ends the start
// with a usage text, before anything else happens; the toolkit's own switches pass through.
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct StartOptions {
    bool print_version = false; // "--version": print it and end, touching no running instance
    bool print_help = false;    // "--help" or "-h": print the usage and end
    // "--replaced-version FOLDER": started by an update, which leaves the old folder to remove.
    std::optional<std::string> replaced_version;
    // Why the command line cannot be used, as the line printed above the usage.
    std::optional<std::string> error;
};

// `arguments` without the program's own name.
StartOptions read_start_options(const std::vector<std::string>& arguments);

// The short usage "--help" prints, ending in a newline.
const char* usage_text();

// The exit status of a start ended by a command line the program cannot use.
inline constexpr int USAGE_EXIT_STATUS = 2;

} // namespace lumikin
