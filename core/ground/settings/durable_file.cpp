#include "durable_file.h"

#include "durable_io.h"

#include <cerrno>
#include <system_error>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

std::string last_system_error() { return std::generic_category().message(errno); }

Status write_all(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        long written = platform::write_some(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Status::failure(last_system_error());
        if (written == 0) return Status::failure(std::generic_category().message(EIO)); // no progress
        data += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

Status write_and_flush(const fs::path& p, std::string_view contents) {
    int fd = platform::open_for_writing(p);
    if (fd < 0) return Status::failure(last_system_error());
    Status result = write_all(fd, contents);
    if (result && platform::flush_to_disk(fd) != 0) result = Status::failure(last_system_error());
    if (platform::close_file(fd) != 0 && result) result = Status::failure(last_system_error());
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

// Only an ordinary file is replaced, or a name where none is yet: a pipe or a device stays what
// it is, and so does a folder (in the system's words for it).
Status check_replaceable(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return Status::failure(std::generic_category().message(EISDIR));
    return Status::failure(NOT_A_REGULAR_FILE_TEXT);
}

} // namespace

Status replace_file_durably(const fs::path& link, std::string_view contents) {
    const Result<fs::path> resolved = link_target(link);
    if (!resolved) return Status::failure(resolved.error());
    const fs::path& path = resolved.value();
    if (auto replaceable = check_replaceable(path); !replaceable) return replaceable;
    fs::path temporary = path;
    temporary += ".tmp";
    return replace_file_durably(path, contents, temporary);
}

Status replace_file_durably(const fs::path& path, std::string_view contents, const fs::path& temporary) {
    // One left by an earlier save that was cut short, or anything else standing in its place.
    std::error_code stale;
    fs::remove(temporary, stale);
    Status result = write_and_flush(temporary, contents);
    if (result) platform::copy_permissions(path, temporary);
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
    platform::flush_folder(path.parent_path());
    return {};
}

} // namespace lumikin
