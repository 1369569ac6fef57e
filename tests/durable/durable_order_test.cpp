// The durable replacement of a file against a recording stand-in for the system's file calls,
// linked in place of the platform's, so that the order of the steps can be seen.
#include "ground/settings/durable_file.h"
#include "ground/settings/durable_io.h"
#include "../unit/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumikin {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> journal;
fs::path watched; // the file being replaced

} // namespace

namespace platform {

int open_for_writing(const fs::path& path) {
    journal.push_back("open " + path.filename().string());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}
void copy_permissions(const fs::path&, const fs::path&) {}
long write_some(int fd, const char* data, std::size_t size) {
    journal.push_back("write");
    return ::write(fd, data, size);
}
int flush_to_disk(int fd) {
    journal.push_back("flush");
    return ::fsync(fd);
}
int close_file(int fd) {
    journal.push_back(testing::read_text(watched) == "old" ? "close, the old file still in place" : "close, too late");
    return ::close(fd);
}
void flush_folder(const fs::path& folder) {
    const bool renamed = testing::read_text(watched) == "new" && !fs::exists(fs::path(watched) += ".tmp");
    journal.push_back("flush " + folder.filename().string() + (renamed ? " after the rename" : " before the rename"));
}

} // namespace platform

namespace {

TEST(DurableFile, TheContentsReachTheDiskBeforeTheRenameAndTheFolderIsFlushedAfterIt) {
    const testing::TempDir dir;
    const fs::path& folder = dir.path();
    watched = dir.file("config.json", "old");
    journal.clear();
    ASSERT_TRUE(replace_file_durably(watched, "new").ok());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"open config.json.tmp", "write", "flush", "close, the old file still in place",
                                        "flush " + folder.filename().string() + " after the rename"}));
    EXPECT_EQ(testing::read_text(watched), "new");
}

} // namespace
} // namespace lumikin
