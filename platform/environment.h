#pragma once
// The process's environment as the platform layer reads it, so tests can hand it a made-up one.
#include <functional>
#include <optional>
#include <string>

namespace lumikin::platform {

// The variable's value as UTF-8 text; none when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

Environment process_environment();

} // namespace lumikin::platform
