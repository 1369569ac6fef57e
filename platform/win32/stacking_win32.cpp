#include "stacking.h"

#include <windows.h>

namespace lumikin::platform {
namespace {

std::optional<std::string> class_of(HWND window) {
    wchar_t name[64];
    const int length = GetClassNameW(window, name, 64);
    if (length <= 0) return std::nullopt;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

} // namespace

std::optional<ForegroundWindow> foreground_window() {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return std::nullopt;
    ForegroundWindow fg;
    fg.class_name = class_of(foreground);
    // The Explorer's desktop spans its monitor without being anyone's fullscreen application.
    fg.desktop = fg.class_name == "Progman" || fg.class_name == "WorkerW";
    if (RECT r; GetWindowRect(foreground, &r))
        fg.frame = Rect{int32_t(r.left), int32_t(r.top), int32_t(r.right - r.left), int32_t(r.bottom - r.top)};
    return fg;
}

void raise_topmost(std::uintptr_t native_window) {
    // SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS: no focus taken, nothing waited for.
    SetWindowPos(reinterpret_cast<HWND>(native_window), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void place_below(std::uintptr_t native_window, std::uintptr_t above) {
    // Both in the topmost band: the window stays topmost, just behind the other.
    SetWindowPos(reinterpret_cast<HWND>(native_window), reinterpret_cast<HWND>(above), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void lower_to_bottom(std::uintptr_t native_window) {
    // HWND_BOTTOM also takes the topmost state away until the next raise gives it back.
    SetWindowPos(reinterpret_cast<HWND>(native_window), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

} // namespace lumikin::platform
