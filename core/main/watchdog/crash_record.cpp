#include "crash_record.h"

#include "ground/text/path_text.h"
#include "ground/settings/durable_file.h"
#include "ground/settings/durable_io.h"
#include "ground/settings/file_read.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// More than the kept lines ever take; a log grown larger by someone else is read from its end.
constexpr std::uint64_t LOG_READ_LIMIT = 64 * 1024;

// The log's last lines. The open never waits (on a pipe, say) and a link is not followed: nothing
// there or a link reads as an empty log, which then takes the link's place. Anything else that is
// not an ordinary file is left alone, so the crash goes unrecorded rather than the restart waiting.
Result<std::string> tail_of_log(const fs::path& path) {
    const int fd = platform::open_for_reading_unfollowed(path);
    if (fd < 0 && (errno == ENOENT || errno == ELOOP)) return std::string();
    if (fd < 0)
        return Result<std::string>::failure(errno == EISDIR ? NOT_A_REGULAR_FILE_TEXT
                                                            : std::generic_category().message(errno));
    std::uint64_t size = 0;
    const bool regular = platform::is_regular_file(fd, size);
    const std::uint64_t from = size > LOG_READ_LIMIT ? size - LOG_READ_LIMIT : 0;
    if (!regular || platform::seek_to(fd, from) != 0) {
        (void)platform::close_file(fd);
        return Result<std::string>::failure(NOT_A_REGULAR_FILE_TEXT);
    }
    std::string text(size_t(size - from), '\0');
    size_t got = 0;
    for (long n; got < text.size(); got += size_t(n)) {
        n = platform::read_some(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) n = 0;
        else if (n <= 0) break;
    }
    (void)platform::close_file(fd);
    text.resize(got);
    // Read from the middle of a line: that line is not whole.
    if (from > 0) text.erase(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1);
    return text;
}

// The notice is a mark of the program's own: an ordinary file, or nothing, or a link it replaces.
bool is_mark_or_nothing(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !fs::exists(status) || fs::is_regular_file(status) || fs::is_symlink(status);
}

// Replaces the file itself, never what a link names.
Status replace_own_file(const fs::path& path, std::string_view contents) {
    fs::path temporary = path;
    temporary += ".tmp";
    return replace_file_durably(path, contents, temporary);
}

Status make_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Status::failure(text_from_path(folder) + ": " + error.message());
    return {};
}

} // namespace

std::string crash_line(std::chrono::system_clock::time_point when, std::string_view version, const ChildEnd& end) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(when);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss time(seconds - day);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), long(time.hours().count()), long(time.minutes().count()),
                  long(time.seconds().count()));
    return std::string(stamp) + " " + std::string(version) + " " + describe(end);
}

std::string with_line_added(std::string_view log, std::string_view line, std::size_t keep) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < log.size();) {
        const size_t end = std::min(log.find('\n', start), log.size());
        lines.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(line);
    const size_t first = lines.size() > keep ? lines.size() - keep : 0;
    std::string text;
    for (size_t i = first; i < lines.size(); ++i) (text += lines[i]) += '\n';
    return text;
}

Status record_crash(const CrashFiles& files, std::string_view line) {
    if (auto made = make_folder(files.folder); !made) return made;
    const Result<std::string> log = tail_of_log(files.log());
    if (!log) return Status::failure(text_from_path(files.log()) + ": " + log.error());
    return replace_own_file(files.log(), with_line_added(log.value(), line, CRASH_LOG_LINES));
}

Status leave_crash_notice(const CrashFiles& files) {
    if (auto made = make_folder(files.folder); !made) return made;
    if (!is_mark_or_nothing(files.notice()))
        return Status::failure(text_from_path(files.notice()) + ": " + NOT_A_REGULAR_FILE_TEXT);
    return replace_own_file(files.notice(), "");
}

bool take_crash_notice(const CrashFiles& files) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(files.notice(), error)) && fs::remove(files.notice(), error);
}

std::string crash_notice_text(const CrashFiles& files) {
    return "Lumikin이 잇달아 예기치 않게 종료되어 다시 시작하지 않았습니다.\n기록: " + text_from_path(files.log());
}

} // namespace lumikin
