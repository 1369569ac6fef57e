#include "environment.h"

#include <cstdlib>

namespace lumikin::platform {

Environment process_environment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

} // namespace lumikin::platform
