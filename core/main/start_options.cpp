#include "start_options.h"

namespace lumikin {

StartOptions read_start_options(const std::vector<std::string>& arguments) {
    StartOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--version") options.print_version = true;
        else if (arguments[i] == "--replaced-version" && i + 1 < arguments.size())
            options.replaced_version = arguments[++i];
    }
    return options;
}

} // namespace lumikin
