#include "file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumikin::platform {

// flock belongs to the open file, so two opens in one process exclude each other as two
// processes do. A holder removes the file before letting go; whoever locked the removed file
// meanwhile sees that its file is no longer the one at the path and tries once more.
FileLock::FileLock(const std::filesystem::path& file) : file_(file) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = std::strerror(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            state_ = why == EWOULDBLOCK ? State::Busy : State::Failed;
            if (state_ == State::Failed) error_ = std::strerror(why);
            return;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            handle_ = fd;
            state_ = State::Held;
            return;
        }
        ::close(fd);
    }
    error_ = "잠금 파일이 계속 바뀝니다";
}

FileLock::~FileLock() {
    if (state_ != State::Held) return;
    ::unlink(file_.c_str());
    ::close(int(handle_));
}

} // namespace lumikin::platform
