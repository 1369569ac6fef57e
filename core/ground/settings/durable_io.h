#pragma once
// The system's file calls behind a durable file replacement: open, write, flush to the disk and
// close a file by descriptor, then make the rename itself last. Failures set errno, as the system
// calls do, so the caller can report the system's own text.
#include <cstddef>
#include <filesystem>

namespace lumikin::platform {

// A new file for writing only; a negative descriptor on failure, also when anything stands at
// `path` already (EEXIST), so that the open never waits on a pipe nor writes through a link.
int open_for_writing(const std::filesystem::path& path);
// Gives `to` the permission bits of `from`, or the usual ones when `from` does not exist, where
// the system keeps such bits. Best effort: a file left with narrower bits is still a saved file.
void copy_permissions(const std::filesystem::path& from, const std::filesystem::path& to);
// At most `size` bytes; how many were written, or negative on failure.
long write_some(int fd, const char* data, std::size_t size);
// Zero once the file's contents are on the disk.
int flush_to_disk(int fd);
// Zero on success.
int close_file(int fd);
// Makes a rename into `folder` survive a power loss where the system needs a step for that.
void flush_folder(const std::filesystem::path& folder);

} // namespace lumikin::platform
