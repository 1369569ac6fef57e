#include "command_line_win32.h"

#include "utf8_win32.h"

namespace lumikin::platform {
namespace {

// Backslashes are plain except before a quote, where each one must be doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    for (auto at = argument.begin();; ++at) {
        size_t backslashes = 0;
        while (at != argument.end() && *at == L'\\') ++at, ++backslashes;
        if (at == argument.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        out.append(*at == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out.push_back(*at);
    }
    return out + L"\"";
}

} // namespace

std::wstring command_line(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (const auto& argument : arguments) {
        if (!line.empty()) line += L' ';
        line += quoted(wide_from_utf8(argument));
    }
    return line;
}

} // namespace lumikin::platform
