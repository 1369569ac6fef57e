#include "watched_child.h"

#include "command_line_win32.h"
#include "utf8_win32.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace lumikin::platform {
namespace {

constexpr const wchar_t* WATCHED_MARK = L"LUMIKIN_WATCHED";
constexpr const wchar_t* AFTER_CRASH_MARK = L"LUMIKIN_AFTER_CRASH";
// The semaphore the watched process says it is alive on.
constexpr const wchar_t* HEARTBEAT_MARK = L"LUMIKIN_HEARTBEAT_HANDLE";

HANDLE heartbeat_semaphore = nullptr; // in the watched process
bool after_crash_mark = false;        // in the watched process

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

ChildEnd end_from_code(DWORD code) {
    for (const Fault& fault : FAULTS)
        if (fault.code == code) return ChildEnd{true, int(code), fault.signal, false};
    return ChildEnd{false, int(code), "", false};
}

class WatchedRun final : public ChildRun {
public:
    WatchedRun(HANDLE process, HANDLE words) : process_(process), words_(words) {}
    ~WatchedRun() override {
        CloseHandle(process_);
        CloseHandle(words_);
    }
    WatchedRun(const WatchedRun&) = delete;
    WatchedRun& operator=(const WatchedRun&) = delete;

    Result<ChildNews> wait(Clock::duration longest) override {
        const HANDLE waited[] = {process_, words_};
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(longest, Clock::duration::zero()));
        switch (WaitForMultipleObjects(2, waited, FALSE, DWORD(ms.count()))) {
        case WAIT_OBJECT_0: {
            Result<ChildEnd> end = end_code();
            if (!end) return Result<ChildNews>::failure(end.error());
            return ChildNews{ChildNews::Kind::End, end.value()};
        }
        case WAIT_OBJECT_0 + 1:
            while (WaitForSingleObject(words_, 0) == WAIT_OBJECT_0) {} // the words said meanwhile
            return ChildNews{ChildNews::Kind::Word, {}};
        case WAIT_TIMEOUT: return ChildNews{};
        default: return Result<ChildNews>::failure(system_error(GetLastError()));
        }
    }

    Result<ChildEnd> kill() override {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
        return end_code();
    }

private:
    Result<ChildEnd> end_code() {
        DWORD code = 0;
        if (!GetExitCodeProcess(process_, &code)) return Result<ChildEnd>::failure(system_error(GetLastError()));
        return end_from_code(code);
    }

    HANDLE process_;
    HANDLE words_;
};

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
    const wchar_t* after_crash = _wgetenv(AFTER_CRASH_MARK);
    after_crash_mark = watched && after_crash && std::wstring(after_crash) == L"1";
    _wputenv_s(AFTER_CRASH_MARK, L"");
    const wchar_t* heartbeat = _wgetenv(HEARTBEAT_MARK);
    if (watched && heartbeat && *heartbeat) {
        wchar_t* rest = nullptr;
        const unsigned long long value = std::wcstoull(heartbeat, &rest, 10);
        const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
        // Kept from what this process starts in turn.
        if (!*rest && value != 0 && SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0)) heartbeat_semaphore = handle;
    }
    _wputenv_s(HEARTBEAT_MARK, L"");
    return watched;
}

bool started_after_crash() { return after_crash_mark; }

void tell_watchdog_alive() {
    // At its highest count the watchdog has not read the last words yet and needs no more.
    if (heartbeat_semaphore) ReleaseSemaphore(heartbeat_semaphore, 1, nullptr);
}

Result<std::unique_ptr<ChildRun>> start_watched(const Command& command, bool after_crash) {
    using Started = Result<std::unique_ptr<ChildRun>>;
    std::wstring line = command_line(command.arguments);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE words = CreateSemaphoreW(&inherited, 0, LONG_MAX, nullptr);
    if (!words) return Started::failure(system_error(GetLastError()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    _wputenv_s(WATCHED_MARK, L"1");
    if (after_crash) _wputenv_s(AFTER_CRASH_MARK, L"1");
    _wputenv_s(HEARTBEAT_MARK, std::to_wstring(reinterpret_cast<uintptr_t>(words)).c_str());
    // Suspended until it is in the job, so nothing it does escapes the job.
    const BOOL started = CreateProcessW(command.program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    const DWORD why = GetLastError();
    _wputenv_s(WATCHED_MARK, L"");
    _wputenv_s(AFTER_CRASH_MARK, L"");
    _wputenv_s(HEARTBEAT_MARK, L"");
    if (!started) {
        CloseHandle(words);
        return Started::failure(command.program.string() + ": " + system_error(why));
    }
    if (HANDLE job = watch_job()) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return std::unique_ptr<ChildRun>(std::make_unique<WatchedRun>(process.hProcess, words));
}

void pause_before_restart(Clock::duration pause) {
    Sleep(DWORD(std::chrono::ceil<std::chrono::milliseconds>(pause).count()));
}

// Interrupt time without the time spent asleep or hibernating.
Instant awake_clock() {
    ULONGLONG hundreds_of_ns = 0;
    QueryUnbiasedInterruptTime(&hundreds_of_ns);
    return Instant{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds{hundreds_of_ns * 100})};
}

int exit_status_after(const ChildEnd& end) { return end.code; }

} // namespace lumikin::platform
