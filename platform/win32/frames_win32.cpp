#include "frames_win32.h"

#include "placement/ledges/shell_classes.h"

#include <windows.h>
#include <dwmapi.h>

#include <algorithm>
#include <string>

namespace lumikin::platform {
namespace {

struct Enumeration {
    const std::vector<std::uintptr_t>* own_windows;
    FrameBoundsQuery bounds;
    DWORD own_process;
    std::vector<Rect> frames;
};

std::string class_name(HWND window) {
    wchar_t name[128];
    const int length = GetClassNameW(window, name, 128);
    if (length <= 0) return {};
    // Unpaired surrogates become U+FFFD rather than failing the conversion.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

// The tests run in this order; the first that fails leaves the window out.
bool gives_frame(HWND window, const Enumeration& e, Rect& frame) {
    if (!IsWindowVisible(window) || IsIconic(window) || IsZoomed(window)) return false;
    const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
    if (ex_style & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) return false;
    if (GetWindowTextLengthW(window) == 0) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == e.own_process) return false;
    const auto& own = *e.own_windows;
    if (std::find(own.begin(), own.end(), reinterpret_cast<std::uintptr_t>(window)) != own.end()) return false;
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0) return false;
    if (is_shell_class(class_name(window))) return false;
    RECT bounds;
    if (FAILED(e.bounds(window, &bounds))) return false;
    frame = {int32_t(bounds.left), int32_t(bounds.top), int32_t(bounds.right - bounds.left),
             int32_t(bounds.bottom - bounds.top)};
    return true;
}

BOOL CALLBACK visit(HWND window, LPARAM context) {
    auto& e = *reinterpret_cast<Enumeration*>(context);
    if (Rect frame; gives_frame(window, e, frame)) e.frames.push_back(frame);
    return TRUE;
}

} // namespace

HRESULT dwm_frame_bounds(HWND window, RECT* bounds) {
    return DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, bounds, sizeof *bounds);
}

std::vector<Rect> enumerate_frames_with(const std::vector<std::uintptr_t>& own_windows, FrameBoundsQuery bounds) {
    Enumeration e{&own_windows, bounds, GetCurrentProcessId(), {}};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&e));
    return e.frames;
}

std::vector<Rect> enumerate_frames(const std::vector<std::uintptr_t>& own_windows) {
    return enumerate_frames_with(own_windows, dwm_frame_bounds);
}

} // namespace lumikin::platform
