#include "ground/settings/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumikin::platform {

// O_NONBLOCK: a FIFO without a writer would hold the open forever; O_NOCTTY: a terminal device
// must not become the program's controlling terminal.
constexpr int READING = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int open_for_reading(const std::filesystem::path& path) { return ::open(path.c_str(), READING); }

int open_for_reading_unfollowed(const std::filesystem::path& path) {
    return ::open(path.c_str(), READING | O_NOFOLLOW);
}

bool is_regular_file(int fd, std::uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = std::uint64_t(info.st_size);
    return true;
}

long read_some(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }

int seek_to(int fd, std::uint64_t offset) { return ::lseek(fd, off_t(offset), SEEK_SET) < 0 ? -1 : 0; }

} // namespace lumikin::platform
