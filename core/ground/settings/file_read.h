#pragma once
// Reading a small file that something else may have replaced with a pipe, a device or a folder:
// the open never waits for a writer, and the caller checks what it opened before reading.
// Failures set errno, as the system calls do, so the caller can report the system's own text.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lumikin::platform {

// For reading only, without waiting on a pipe that has no writer; a negative descriptor on failure
// (EISDIR for a folder where the system cannot open one).
int open_for_reading(const std::filesystem::path& path);
// The same for a file of the program's own, where a symbolic link is not followed: the open then
// fails with ELOOP.
int open_for_reading_unfollowed(const std::filesystem::path& path);
// Whether the opened file is an ordinary file of data, and its size then.
bool is_regular_file(int fd, std::uint64_t& size);
// At most `size` bytes; how many were read (0 at the end), or negative on failure.
long read_some(int fd, char* data, std::size_t size);
// Moves the reading position to `offset` bytes from the start; zero on success.
int seek_to(int fd, std::uint64_t offset);

} // namespace lumikin::platform
