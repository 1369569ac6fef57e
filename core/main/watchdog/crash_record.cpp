#include "crash_record.h"

#include "ground/text/path_text.h"
#include "ground/settings/durable_file.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// More than the kept lines ever take; a log grown larger by someone else is read from its end.
constexpr std::streamoff LOG_READ_LIMIT = 64 * 1024;

std::string tail_of_log(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > LOG_READ_LIMIT ? size - LOG_READ_LIMIT : 0;
    in.seekg(from);
    std::string text(size_t(size - from), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    // Read from the middle of a line: that line is not whole.
    if (from > 0) text.erase(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1);
    return text;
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
    return replace_file_durably(files.log(), with_line_added(tail_of_log(files.log()), line, CRASH_LOG_LINES));
}

Status leave_crash_notice(const CrashFiles& files) {
    if (auto made = make_folder(files.folder); !made) return made;
    return replace_file_durably(files.notice(), "");
}

bool take_crash_notice(const CrashFiles& files) {
    std::error_code error;
    return fs::remove(files.notice(), error);
}

std::string crash_notice_text(const CrashFiles& files) {
    return "Lumikin이 잇달아 예기치 않게 종료되어 다시 시작하지 않았습니다.\n기록: " + text_from_path(files.log());
}

} // namespace lumikin
