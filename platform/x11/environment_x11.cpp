#include "environment.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace lumikin::platform {
namespace {

// The account's home folder from the user database, as a login would have set HOME.
std::optional<std::string> account_home() {
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return std::nullopt;
    return std::string(found->pw_dir);
}

} // namespace

// A program started without HOME (a service, a stripped environment) still finds the user's folders.
Environment process_environment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (std::string_view(name) == "HOME" && (!value || !*value)) return account_home();
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

} // namespace lumikin::platform
