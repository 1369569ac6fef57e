#include "durable_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

#ifdef _WIN32
#include <io.h> // _commit flushes through FlushFileBuffers
#else
#include <unistd.h>
#endif

namespace lumikin {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
int open_for_writing(const fs::path& p) {
    return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long write_some(int fd, const char* data, size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
int flush_to_disk(int fd) { return ::_commit(fd); }
int close_file(int fd) { return ::_close(fd); }
// NTFS makes the rename itself durable; there is no folder handle to flush.
void flush_folder(const fs::path&) {}
#else
int open_for_writing(const fs::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
long write_some(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
int flush_to_disk(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
// Makes the rename survive a power loss. Some file systems cannot flush a folder; the new
// file is in place either way, so a failure here is not a failed save.
void flush_folder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

std::string last_system_error() { return std::generic_category().message(errno); }

Status write_all(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        long written = write_some(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Status::failure(last_system_error());
        if (written == 0) return Status::failure(std::generic_category().message(EIO)); // no progress
        data += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

Status write_and_flush(const fs::path& p, std::string_view contents) {
    int fd = open_for_writing(p);
    if (fd < 0) return Status::failure(last_system_error());
    Status result = write_all(fd, contents);
    if (result && flush_to_disk(fd) != 0) result = Status::failure(last_system_error());
    if (close_file(fd) != 0 && result) result = Status::failure(last_system_error());
    return result;
}

} // namespace

Status replace_file_durably(const fs::path& path, std::string_view contents) {
    fs::path temporary = path;
    temporary += ".tmp";
    return replace_file_durably(path, contents, temporary);
}

Status replace_file_durably(const fs::path& path, std::string_view contents, const fs::path& temporary) {
    Status result = write_and_flush(temporary, contents);
    if (result) {
        std::error_code ec;
        fs::rename(temporary, path, ec);
        if (ec) result = Status::failure(ec.message());
    }
    if (!result) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return result;
    }
    flush_folder(path.parent_path());
    return {};
}

} // namespace lumikin
