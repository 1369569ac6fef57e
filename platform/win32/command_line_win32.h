#pragma once
// A process's arguments travel as one line of text on Windows.
#include <string>
#include <vector>

namespace lumikin::platform {

// The line from which CommandLineToArgvW reads back exactly these arguments.
std::wstring command_line(const std::vector<std::string>& arguments);

} // namespace lumikin::platform
