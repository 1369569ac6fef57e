#pragma once
// A lock file that one holder at a time may have, whether the others are in this process or in
// another; it never waits. The system lets go of it when the holder ends, even by a crash, and
// the file goes when it is let go.
#include <filesystem>
#include <string>

namespace lumikin::platform {

class FileLock {
public:
    enum class State { Held, Busy, Failed };

    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    // The system's text when the lock could not be taken for another reason than a holder.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path file_;
    State state_ = State::Failed;
    std::string error_;
    long long handle_ = -1; // a descriptor or a HANDLE, by system
};

} // namespace lumikin::platform
