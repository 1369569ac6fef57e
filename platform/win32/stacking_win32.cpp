#include "stacking.h"

#include <windows.h>

namespace lumikin::platform {

std::optional<std::string> foreground_window_class() {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return std::nullopt;
    wchar_t name[64];
    const int length = GetClassNameW(foreground, name, 64);
    if (length <= 0) return std::nullopt;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

void raise_topmost(std::uintptr_t native_window) {
    // SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS: no focus taken, nothing waited for.
    SetWindowPos(reinterpret_cast<HWND>(native_window), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

} // namespace lumikin::platform
