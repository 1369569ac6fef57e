// Unpacking update packages with libarchive, against packages made here entry by entry.
#include "tar_unpack.h"
#include "temp_dir.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    unsigned type = AE_IFREG;
    std::string contents; // of a file
    std::string link;     // target of a symbolic link
    std::string hardlink; // a hard link to this earlier entry
    unsigned perm = 0644;
};

Entry folder(std::string name) { return {std::move(name), AE_IFDIR, {}, {}, {}, 0755}; }
Entry file(std::string name, std::string contents = "x") { return {std::move(name), AE_IFREG, std::move(contents)}; }
Entry symlink(std::string name, std::string target) { return {std::move(name), AE_IFLNK, {}, std::move(target)}; }

// A .tar.gz of the entries, as tar would write them.
void write_package(const fs::path& path, const std::vector<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, e.perm);
        if (e.type == AE_IFREG && e.hardlink.empty()) archive_entry_set_size(entry, la_int64_t(e.contents.size()));
        if (e.type == AE_IFLNK) archive_entry_set_symlink(entry, e.link.c_str());
        if (!e.hardlink.empty()) archive_entry_set_hardlink(entry, e.hardlink.c_str());
        if (e.type == AE_IFCHR) archive_entry_set_rdev(entry, makedev(1, 3));
        ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
        if (!e.contents.empty()) archive_write_data(a, e.contents.data(), e.contents.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Every path under `root`, with the kind of each.
std::map<std::string, char> listing(const fs::path& root) {
    std::map<std::string, char> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[e.path().lexically_relative(root).string()] = e.is_symlink() ? 'l' : e.is_directory() ? 'd' : 'f';
    return out;
}

struct Unpacking : ::testing::Test {
    testing::TempDir work;
    // The package's folder sits two levels down, so an escape would land in folders the test sees.
    fs::path package = work.path() / "package.tar.gz";
    fs::path into = work.path() / "staging/tree";
    void SetUp() override { fs::create_directories(into); }
    Status unpack(const std::vector<Entry>& entries, const UnpackLimits& limits = {}) {
        write_package(package, entries);
        return unpack_tar_gz(package, into, limits);
    }
};

TEST_F(Unpacking, FilesFoldersAndLinksInsideTheFolderArriveAsPacked) {
    std::string big(300000, 'b');
    Entry program = file("lumikin-1.3.0/bin/lumikin", "program");
    program.perm = 06775; // setuid, setgid, group-writable: none of that arrives
    const Status unpacked =
        unpack({folder("."), folder("lumikin-1.3.0"), folder("lumikin-1.3.0/bin"), program,
                file("lumikin-1.3.0/share/big", big), symlink("lumikin-1.3.0/current", "bin/lumikin"),
                symlink("lumikin-1.3.0/bin/up", "../share/big")});
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(listing(into), (std::map<std::string, char>{{"lumikin-1.3.0", 'd'},
                                                          {"lumikin-1.3.0/bin", 'd'},
                                                          {"lumikin-1.3.0/bin/lumikin", 'f'},
                                                          {"lumikin-1.3.0/bin/up", 'l'},
                                                          {"lumikin-1.3.0/current", 'l'},
                                                          {"lumikin-1.3.0/share", 'd'},
                                                          {"lumikin-1.3.0/share/big", 'f'}}));
    EXPECT_EQ(fs::file_size(into / "lumikin-1.3.0/bin/up"), big.size());
    std::ifstream in(into / "lumikin-1.3.0/current");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "program");
    EXPECT_EQ(fs::status(into / "lumikin-1.3.0/bin/lumikin").permissions(), fs::perms(0755));
}

struct Hostile {
    const char* name;
    std::vector<Entry> entries;
    std::string reason; // the start of the failure text after "새 버전을 풀 수 없습니다: "
    UnpackLimits limits = {};
};

class Refused : public Unpacking, public ::testing::WithParamInterface<Hostile> {};

// Refused whole, and nothing written outside the folder; what was unpacked before the refusal
// the installer removes with its staging folder.
TEST_P(Refused, AndNothingLandsOutsideTheFolder) {
    const Status unpacked = unpack(GetParam().entries, GetParam().limits);
    ASSERT_FALSE(unpacked);
    EXPECT_TRUE(unpacked.error().starts_with("새 버전을 풀 수 없습니다: " + GetParam().reason)) << unpacked.error();
    std::map<std::string, char> outside = listing(work.path());
    std::erase_if(outside, [](const auto& e) { return e.first.starts_with("staging/tree/"); });
    EXPECT_EQ(outside, (std::map<std::string, char>{{"package.tar.gz", 'f'}, {"staging", 'd'}, {"staging/tree", 'd'}}));
}

Entry device(std::string name) { return {std::move(name), AE_IFCHR}; }
Entry fifo(std::string name) { return {std::move(name), AE_IFIFO}; }
Entry hard_link(std::string name, std::string to) { return {std::move(name), AE_IFREG, {}, {}, std::move(to)}; }

INSTANTIATE_TEST_SUITE_P(
    Packages, Refused,
    ::testing::Values(
        Hostile{"CharacterDevice", {folder("p"), device("p/null")}, "파일도 폴더도 링크도 아닌 항목입니다: p/null"},
        Hostile{"Fifo", {fifo("p/pipe")}, "파일도 폴더도 링크도 아닌 항목입니다"},
        Hostile{"AbsolutePath", {file("/tmp/lumikin-unpack-escape")}, "폴더 밖을 가리키는 이름입니다"},
        Hostile{"ParentFolder", {file("../escape")}, "폴더 밖을 가리키는 이름입니다: ../escape"},
        Hostile{"ParentFolderInTheMiddle", {folder("p"), file("p/../../escape")}, "폴더 밖을 가리키는 이름입니다"},
        Hostile{"LinkLeavingTheFolder", {symlink("p/out", "../../../escape")}, "폴더 밖을 가리키는 링크입니다: p/out"},
        Hostile{"AbsoluteLink", {symlink("passwd", "/etc/passwd")}, "폴더 밖을 가리키는 링크입니다"},
        // Each link alone stays inside; one through the other leaves.
        Hostile{"LinkThroughALink", {symlink("here", "."), symlink("up", "here/..")}, "폴더 밖을 가리키는 링크입니다"},
        // Inside the tree, but outside the version's folder it moves in as.
        Hostile{"LinkToTheFolderAbove",
                {folder("v"), folder("v/share"), symlink("v/share/l", "../..")},
                "폴더 밖을 가리키는 링크입니다: v/share/l"},
        Hostile{"LinkThroughALinkMadeBefore",
                {folder("v"), symlink("v/b", "."), symlink("v/a", "b/..")},
                "폴더 밖을 가리키는 링크입니다: v/a"},
        Hostile{"LinkThroughALinkMadeAfter",
                {folder("v"), symlink("v/a", "b/.."), symlink("v/b", ".")},
                "폴더 밖을 가리키는 링크입니다: v/a"},
        Hostile{"LinkIntoAnotherTopFolder",
                {folder("v"), folder("w"), symlink("v/l", "../w")},
                "폴더 밖을 가리키는 링크입니다: v/l"},
        Hostile{
            "LinksInALoop", {folder("v"), symlink("v/a", "b"), symlink("v/b", "a/x")}, "폴더 밖을 가리키는 링크입니다"},
        Hostile{"FileThroughALinkLeaving", // in libarchive's words
                {symlink("here", "."), symlink("up", "here/.."), file("up/escape")},
                ""},
        Hostile{"HardLink", {file("p/a"), hard_link("p/b", "p/a")}, "하드 링크는 풀지 않습니다: p/b"},
        Hostile{"HardLinkToOutside", {hard_link("p/passwd", "/etc/passwd")}, "하드 링크는 풀지 않습니다"},
        Hostile{"TooManyEntries",
                {folder("p"), file("p/1"), file("p/2"), file("p/3")},
                "항목이 너무 많습니다",
                {.entries = 3}},
        Hostile{"TooLargeTogether",
                {file("p/a", std::string(600, 'a')), file("p/b", std::string(600, 'b'))},
                "풀린 크기가 너무 큽니다",
                {.bytes = 1000}}),
    [](const auto& info) { return info.param.name; });

// A package of one ustar header declaring `size` bytes for a file, and nothing after it: a tar
// writer would have to pad the declared bytes out.
void write_declaring_only(const fs::path& path, uint64_t size) {
    char header[512] = {};
    std::snprintf(header, 100, "p/big");
    std::snprintf(header + 100, 8, "%07o", 0644);
    std::snprintf(header + 124, 12, "%011llo", static_cast<unsigned long long>(size));
    header[156] = '0';                     // a regular file
    std::memcpy(header + 257, "ustar", 6); // the magic, its NUL
    std::memcpy(header + 263, "00", 2);    // and the version
    std::memset(header + 148, ' ', 8);     // the checksum counts its own field as spaces
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    std::snprintf(header + 148, 7, "%06o", sum);
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_raw(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_filetype(entry, AE_IFREG);
    ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
    archive_write_data(a, header, sizeof header);
    archive_entry_free(entry);
    archive_write_close(a);
    archive_write_free(a);
}

TEST_F(Unpacking, WithTheDefaultLimitsAFileDeclaringMoreThanAGibibyteIsRefused) {
    write_declaring_only(package, (uint64_t(1) << 30) + 1);
    const Status unpacked = unpack_tar_gz(package, into);
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error(), "새 버전을 풀 수 없습니다: 풀린 크기가 너무 큽니다");
    EXPECT_TRUE(fs::is_empty(into));
}

TEST_F(Unpacking, AFileThatIsNoArchiveIsRefused) {
    std::ofstream(package) << "<html>not found</html>";
    const Status unpacked = unpack_tar_gz(package, into);
    ASSERT_FALSE(unpacked);
    EXPECT_TRUE(unpacked.error().starts_with("새 버전을 풀 수 없습니다: ")) << unpacked.error();
    EXPECT_TRUE(fs::is_empty(into));
}

// The program killed in the middle of unpacking leaves no process of its own behind: the
// package comes through a pipe that stops halfway, so the kill lands while it unpacks.
TEST_F(Unpacking, AKillInTheMiddleLeavesNoProcessBehind) {
    std::string noise(200000, '\0'); // what gzip cannot shrink, so half the package is half the data
    uint32_t state = 1;
    for (char& c : noise) c = char((state = state * 1103515245 + 12345) >> 24);
    write_package(package, {folder("p"), file("p/first", noise), file("p/second", "s")});
    std::ifstream in(package, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const fs::path pipe = work.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        (void)unpack_tar_gz(pipe, into);
        _exit(0);
    }
    setpgid(child, child);
    const int fd = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size() / 2), ssize_t(bytes.size() / 2));
    while (!fs::exists(into / "p/first")) std::this_thread::yield();
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    close(fd);
    EXPECT_EQ(kill(-child, 0), -1) << "a process of the killed program's group is still running";
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
} // namespace lumikin
