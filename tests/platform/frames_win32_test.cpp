// The window enumeration against real windows: a helper process (this program started again
// with --make-windows) puts up one window of each kind the filter must tell apart.
#include "win32/frames_win32.h"
#include "stacking.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumikin {
namespace {

const wchar_t* const CLASS = L"LumikinTestWindow";

struct Kind {
    const wchar_t* title; // also the key the test finds it by
    DWORD ex_style;
    int show; // -1: never shown
    RECT rect;
    bool expected;
};

// Each kind at its own place, so a frame tells which window it came from.
const Kind KINDS[] = {
    {L"plain", 0, SW_SHOWNORMAL, {100, 100, 500, 400}, true},
    {L"hidden", 0, -1, {110, 110, 510, 410}, false},
    {L"", 0, SW_SHOWNORMAL, {120, 120, 520, 420}, false},
    {L"tool window", WS_EX_TOOLWINDOW, SW_SHOWNORMAL, {130, 130, 530, 430}, false},
    {L"no activate", WS_EX_NOACTIVATE, SW_SHOWNOACTIVATE, {140, 140, 540, 440}, false},
    {L"minimised", 0, SW_SHOWMINNOACTIVE, {150, 150, 550, 450}, false},
    {L"maximised", 0, SW_SHOWMAXIMIZED, {160, 160, 560, 460}, false},
    {L"second plain", 0, SW_SHOWNORMAL, {170, 170, 570, 470}, true},
};

void register_class() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = CLASS;
    RegisterClassW(&wc);
}

HWND make(const Kind& k) {
    const RECT& r = k.rect;
    HWND w = CreateWindowExW(k.ex_style, CLASS, k.title, WS_OVERLAPPEDWINDOW, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (w && !*k.title) SetWindowTextW(w, L"");
    if (w && k.show >= 0) ShowWindow(w, k.show);
    return w;
}

// Exit codes of the helper, shown by the test when its windows do not come.
constexpr DWORD HELPER_BAD_ARGUMENTS = 2;
constexpr DWORD HELPER_NO_WINDOW = 3;

// Makes every kind, then sets `ready`; a window that cannot be made ends the helper with a
// reason on stderr (Wine without a usable graphics driver fails here, leaving the error at 0).
int make_windows(HANDLE ready) {
    register_class();
    for (const Kind& k : KINDS) {
        SetLastError(0);
        if (!make(k)) {
            std::fprintf(stderr, "helper: CreateWindowExW(\"%ls\") failed, error %lu\n", k.title, GetLastError());
            return HELPER_NO_WINDOW;
        }
    }
    SetEvent(ready);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

Rect frame_of(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return {int32_t(r.left), int32_t(r.top), int32_t(r.right - r.left), int32_t(r.bottom - r.top)};
}

bool listed(const std::vector<Rect>& frames, const Rect& r) {
    return std::find(frames.begin(), frames.end(), r) != frames.end();
}

// The helper inherits `ready` and is told its value on the command line.
struct HelperProcess {
    PROCESS_INFORMATION info{};
    HANDLE ready = nullptr;
    DWORD start_error = 0;
    HelperProcess() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        ready = CreateEventW(&inherited, TRUE, FALSE, nullptr);
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --make-windows " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(ready));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!ready ||
            !CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
            start_error = GetLastError();
    }
    ~HelperProcess() {
        if (ready) CloseHandle(ready);
        if (!info.hProcess) return;
        TerminateProcess(info.hProcess, 0);
        WaitForSingleObject(info.hProcess, 5000);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    // Empty once the windows are made, else why they are not.
    std::string wait_for_windows() const {
        const HANDLE waits[] = {ready, info.hProcess};
        // A busy machine can take many seconds to start a Wine process.
        switch (WaitForMultipleObjects(2, waits, FALSE, 60000)) {
        case WAIT_OBJECT_0: return {};
        case WAIT_OBJECT_0 + 1: {
            DWORD code = 0;
            GetExitCodeProcess(info.hProcess, &code);
            return "the helper ended with exit code " + std::to_string(code) +
                   " before making its windows (its reason, if any, is on stderr)";
        }
        case WAIT_TIMEOUT: return "the helper made no windows within 60 s";
        default: return "waiting for the helper failed, error " + std::to_string(GetLastError());
        }
    }
};

TEST(FramesWin32, OnlyVisibleTitledOrdinaryWindowsOfOtherProcessesGiveFrames) {
    HelperProcess helper;
    ASSERT_TRUE(helper.info.hProcess) << "the helper did not start, error " << helper.start_error;
    const std::string not_ready = helper.wait_for_windows();
    ASSERT_TRUE(not_ready.empty()) << not_ready;
    HWND last = FindWindowW(CLASS, L"second plain");
    ASSERT_TRUE(last) << "the helper's windows are not on this desktop";

    register_class();
    const Kind ours{L"ours", 0, SW_SHOWNORMAL, {180, 180, 580, 480}, false};
    HWND own = make(ours);
    ASSERT_TRUE(own);

    // Where DWM cannot tell a window's frame (Wine), the window is left out; a stand-in that
    // reads the window rectangle lets the other tests of the filter show.
    RECT probe;
    const bool dwm_frames = SUCCEEDED(platform::dwm_frame_bounds(last, &probe));
    if (!dwm_frames) {
        EXPECT_TRUE(platform::enumerate_frames({}).empty());
    }
    const std::vector<Rect> frames =
        dwm_frames
            ? platform::enumerate_frames({})
            : platform::enumerate_frames_with({}, [](HWND w, RECT* r) { return GetWindowRect(w, r) ? S_OK : E_FAIL; });
    for (const Kind& k : KINDS) {
        if (!*k.title) continue; // found by its place below
        HWND w = FindWindowW(CLASS, k.title);
        ASSERT_TRUE(w) << std::string(k.title, k.title + wcslen(k.title));
        EXPECT_EQ(listed(frames, frame_of(w)), k.expected) << std::string(k.title, k.title + wcslen(k.title));
    }
    const RECT& u = KINDS[2].rect;
    EXPECT_FALSE(
        listed(frames, {int32_t(u.left), int32_t(u.top), int32_t(u.right - u.left), int32_t(u.bottom - u.top)}))
        << "untitled";
    EXPECT_FALSE(listed(frames, frame_of(own))) << "this process";
    // Front to back: the plain window made later lies in front of the first.
    const auto first = std::find(frames.begin(), frames.end(), frame_of(FindWindowW(CLASS, L"plain")));
    const auto second = std::find(frames.begin(), frames.end(), frame_of(FindWindowW(CLASS, L"second plain")));
    EXPECT_LT(second, first);
    // The program's own windows are named to it as well.
    const auto without =
        dwm_frames ? platform::enumerate_frames({reinterpret_cast<std::uintptr_t>(last)})
                   : platform::enumerate_frames_with({reinterpret_cast<std::uintptr_t>(last)}, [](HWND w, RECT* r) {
                         return GetWindowRect(w, r) ? S_OK : E_FAIL;
                     });
    EXPECT_FALSE(listed(without, frame_of(last)));
    DestroyWindow(own);
}

} // namespace
} // namespace lumikin

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--make-windows") {
        if (argc != 3) return lumikin::HELPER_BAD_ARGUMENTS;
        return lumikin::make_windows(reinterpret_cast<HANDLE>(std::uintptr_t(std::strtoull(argv[2], nullptr, 10))));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
