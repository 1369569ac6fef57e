#include "ground/settings/durable_io.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h> // _commit flushes through FlushFileBuffers
#include <sys/stat.h>

namespace lumikin::platform {

namespace fs = std::filesystem;

int open_for_writing(const fs::path& p) {
    return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

// Windows keeps no permission bits worth carrying over.
void copy_permissions(const fs::path&, const fs::path&) {}

long write_some(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int flush_to_disk(int fd) { return ::_commit(fd); }

int close_file(int fd) { return ::_close(fd); }

// NTFS makes the rename itself durable; there is no folder handle to flush.
void flush_folder(const fs::path&) {}

} // namespace lumikin::platform
