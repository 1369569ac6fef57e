#include "watched_child.h"

#include "command_line_win32.h"
#include "utf8_win32.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

namespace lumikin::platform {
namespace {

constexpr const wchar_t* WATCHED_MARK = L"LUMIKIN_WATCHED";

// Windows has no signals: a process that faults ends with the exception's code. Each is named
// after the signal a POSIX system sends for the same fault.
struct Fault {
    DWORD code;
    const char* signal;
};
constexpr Fault FAULTS[] = {
    {0xC0000005, "SIGSEGV"}, // access violation
    {0xC00000FD, "SIGSEGV"}, // stack overflow
    {0xC0000006, "SIGBUS"},  // in-page error: the file behind mapped memory went away
    {0xC000001D, "SIGILL"},  // illegal instruction
    {0xC0000096, "SIGILL"},  // privileged instruction
    {0xC000008E, "SIGFPE"},  // floating-point division by zero
    {0xC0000090, "SIGFPE"},  // floating-point invalid operation
    {0xC0000091, "SIGFPE"},  // floating-point overflow
    {0xC0000094, "SIGFPE"},  // integer division by zero
    {0xC0000095, "SIGFPE"},  // integer overflow
    {0xC0000409, "SIGABRT"}, // fail fast: abort() and failed checks
    {0x80000003, "SIGTRAP"}, // breakpoint
    {0x80000004, "SIGTRAP"}, // single step
};

std::string system_error(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text ? text : L"";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : utf8_from_wide(message);
}

// Closed by the system when this process ends, however it ends, which ends every process in it.
HANDLE watch_job() {
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        // What the drawing process starts in turn stays out: an update's new version outlives it.
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
        if (made) SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

} // namespace

Command own_command(int, char**) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    Command command{std::filesystem::path(path), {}};
    // The wide command line: the narrow argv is in the ANSI code page.
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) command.arguments.push_back(utf8_from_wide(arguments[i]));
        LocalFree(arguments);
    }
    if (command.arguments.empty()) command.arguments.push_back(utf8_from_wide(path));
    return command;
}

bool take_watched_mark() {
    const wchar_t* mark = _wgetenv(WATCHED_MARK);
    const bool watched = mark && std::wstring(mark) == L"1";
    _wputenv_s(WATCHED_MARK, L"");
    return watched;
}

Result<ChildEnd> run_watched(const Command& command) {
    std::wstring line = command_line(command.arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    _wputenv_s(WATCHED_MARK, L"1");
    // Suspended until it is in the job, so nothing it does escapes the job.
    const BOOL started = CreateProcessW(command.program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    const DWORD why = GetLastError();
    _wputenv_s(WATCHED_MARK, L"");
    if (!started) return Result<ChildEnd>::failure(command.program.string() + ": " + system_error(why));
    if (HANDLE job = watch_job()) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const BOOL read = GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (!read) return Result<ChildEnd>::failure(system_error(GetLastError()));
    for (const Fault& fault : FAULTS)
        if (fault.code == code) return ChildEnd{true, int(code), fault.signal};
    return ChildEnd{false, int(code), ""};
}

int exit_status_after(const ChildEnd& end) { return end.code; }

} // namespace lumikin::platform
