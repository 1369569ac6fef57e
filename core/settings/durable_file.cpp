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
// Windows keeps no permission bits worth carrying over.
void copy_permissions(const fs::path&, const fs::path&) {}
long write_some(int fd, const char* data, size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
int flush_to_disk(int fd) { return ::_commit(fd); }
int close_file(int fd) { return ::_close(fd); }
// NTFS makes the rename itself durable; there is no folder handle to flush.
void flush_folder(const fs::path&) {}
#else
// Owner-only until the file's own permission bits are copied over, so a private file is never
// readable by others through its temporary copy.
int open_for_writing(const fs::path& p) { return ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); }
// The replaced file's bits, or the usual ones for a new file.
void copy_permissions(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status old = fs::status(from, ec);
    const fs::perms bits = fs::exists(old) ? old.permissions()
                                           : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::others_read;
    fs::permissions(to, bits, ec);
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

// Users who keep their files elsewhere link them in: the save goes to the file the link names,
// so the link stays a link. Follows a chain of links, as opening the file would.
Result<fs::path> link_target(const fs::path& path) {
    constexpr int MAX_LINKS = 40;
    fs::path target = path;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        if (hops == MAX_LINKS) return Result<fs::path>::failure(std::generic_category().message(ELOOP));
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return Result<fs::path>::failure(ec.message());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

} // namespace

Status replace_file_durably(const fs::path& link, std::string_view contents) {
    const Result<fs::path> resolved = link_target(link);
    if (!resolved) return Status::failure(resolved.error());
    const fs::path& path = resolved.value();
    fs::path temporary = path;
    temporary += ".tmp";
    return replace_file_durably(path, contents, temporary);
}

Status replace_file_durably(const fs::path& path, std::string_view contents, const fs::path& temporary) {
    Status result = write_and_flush(temporary, contents);
    if (result) copy_permissions(path, temporary);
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
