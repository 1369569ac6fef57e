#include "ground/settings/durable_io.h"

#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace lumikin::platform {

namespace fs = std::filesystem;

// Owner-only until the file's own permission bits are copied over, so a private file is never
// readable by others through its temporary copy.
int open_for_writing(const fs::path& p) { return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }

// The replaced file's bits, or the usual ones for a new file.
void copy_permissions(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status old = fs::status(from, ec);
    const fs::perms bits = fs::exists(old) ? old.permissions()
                                           : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::others_read;
    fs::permissions(to, bits, ec);
}

long write_some(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int flush_to_disk(int fd) { return ::fsync(fd); }

int close_file(int fd) { return ::close(fd); }

// Some file systems cannot flush a folder; the new file is in place either way, so a failure
// here is not a failed save.
void flush_folder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace lumikin::platform
