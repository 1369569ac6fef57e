#pragma once
// Windows speaks UTF-16; the program's texts are UTF-8.
#include <string>

namespace lumikin::platform {

std::wstring wide_from_utf8(const std::string& text);
std::string utf8_from_wide(const std::wstring& text);

} // namespace lumikin::platform
