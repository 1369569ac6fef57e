#pragma once
// The few switches the program reads from its command line; anything else is ignored.
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct StartOptions {
    bool print_version = false; // "--version": print it and end, touching no running instance
    // "--replaced-version FOLDER": started by an update, which leaves the old folder to remove.
    std::optional<std::string> replaced_version;
};

// `arguments` without the program's own name.
StartOptions read_start_options(const std::vector<std::string>& arguments);

} // namespace lumikin
