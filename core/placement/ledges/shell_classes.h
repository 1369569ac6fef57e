#pragma once
// Window classes of the system shell (taskbar, Start, task view, ...): they never give ledges
// and, in the foreground, keep the characters from being raised over them.
#include <string_view>

namespace lumikin {

bool is_shell_class(std::string_view name);

} // namespace lumikin
