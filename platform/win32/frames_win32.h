#pragma once
// The Win32 enumeration with its frame query passed in: DWM's extended frame bounds in the
// program, a stand-in where DWM is missing (Wine answers it with E_NOTIMPL).
#include "frames.h"

#include <windows.h>

namespace lumikin::platform {

using FrameBoundsQuery = HRESULT (*)(HWND window, RECT* bounds);

HRESULT dwm_frame_bounds(HWND window, RECT* bounds);
std::vector<Rect> enumerate_frames_with(const std::vector<std::uintptr_t>& own_windows, FrameBoundsQuery bounds);

} // namespace lumikin::platform
