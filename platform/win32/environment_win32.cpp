#include "environment.h"

#include "utf8_win32.h"

#include <cstdlib>

namespace lumikin::platform {

// The wide environment: the narrow one is in the ANSI code page and loses names outside it.
Environment process_environment() {
    return [](const char* name) -> std::optional<std::string> {
        const wchar_t* value = ::_wgetenv(wide_from_utf8(name).c_str());
        if (!value) return std::nullopt;
        return utf8_from_wide(value);
    };
}

} // namespace lumikin::platform
