#include "ground/settings/file_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace lumikin::platform {

// Windows has no named pipes or devices among ordinary paths; the check after the open stays. It
// will not open a folder at all, so a folder is told apart before the open.
int open_for_reading(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        errno = EISDIR;
        return -1;
    }
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}

int open_for_reading_unfollowed(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        errno = ELOOP;
        return -1;
    }
    return open_for_reading(path);
}

bool is_regular_file(int fd, std::uint64_t& size) {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = std::uint64_t(info.st_size);
    return true;
}

long read_some(int fd, char* data, std::size_t size) {
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int seek_to(int fd, std::uint64_t offset) {
    return ::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0 ? -1 : 0;
}

} // namespace lumikin::platform
