#include "file_lock.h"

#include <windows.h>

namespace lumikin::platform {

// A file opened without sharing cannot be opened again, by this process or another, until it
// is closed; the system deletes it at the close.
FileLock::FileLock(const std::filesystem::path& file) : file_(file) {
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD why = ::GetLastError();
        if (why == ERROR_SHARING_VIOLATION || why == ERROR_ACCESS_DENIED) {
            state_ = State::Busy;
            return;
        }
        error_ = "Windows error " + std::to_string(why);
        return;
    }
    handle_ = reinterpret_cast<long long>(h);
    state_ = State::Held;
}

FileLock::~FileLock() {
    if (state_ == State::Held) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

} // namespace lumikin::platform
