/*
 * Reads the settings file within a size cap and sorts the outcome for start-up. A missing file
 * gives defaults and no reason, a malformed one gives only the reason for discarding it, and an
 * unreadable one also gives a reason for the diagnostic line. When contents were discarded,
 * keep_discarded_settings has to run before the next save, which would replace them.
 */
#include "settings_read.h"

#include "durable_file.h"
#include "durable_io.h"
#include "file_read.h"
#include "ground/text/path_text.h"

#include <cerrno>
#include <system_error>

namespace lumikin {
namespace {

const std::string NOT_A_FILE = NOT_A_REGULAR_FILE_TEXT;
// With the limit of 4 * 1024 * 1024 bytes the text says 4 MiB.
const std::string TOO_LARGE =
    "파일이 너무 큽니다 (" + std::to_string(SETTINGS_FILE_LIMIT / (1024 * 1024)) + " MiB 초과)";

std::string system_error_text(int code) { return std::generic_category().message(code); }

// The whole file, none when it is missing, or why it cannot be read.
Result<std::optional<std::string>> read_text(const std::filesystem::path& path) {
    using R = Result<std::optional<std::string>>;
    // Once this is open, problems are collected in `problem` instead of returned, so that each
    // path reaches the single close below.
    const int fd = platform::open_for_reading(path);
    if (fd < 0 && errno == ENOENT) return R(std::nullopt);
    if (fd < 0) return R::failure(errno == EISDIR ? NOT_A_FILE : system_error_text(errno));
    std::uint64_t size = 0;
    std::string text;
    std::optional<std::string> problem;
    if (!platform::is_regular_file(fd, size)) problem = NOT_A_FILE;
    else if (size > SETTINGS_FILE_LIMIT) problem = TOO_LARGE;
    // The size is only a hint: the file may grow while it is read, so the cap holds for the read too.
    while (!problem) {
        // A file of exactly 4 MiB is accepted after at least 256 full chunks and a last read of 0;
        // one byte more is refused.
        char chunk[16384];
        const long got = platform::read_some(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = system_error_text(errno);
        else if (got == 0) break;
        else if (text.size() + size_t(got) > SETTINGS_FILE_LIMIT) problem = TOO_LARGE;
        else text.append(chunk, size_t(got));
    }
    (void)platform::close_file(fd);
    if (problem) return R::failure(*problem);
    return R(std::move(text));
}

} // namespace

SettingsRead read_settings(const std::filesystem::path& path) {
    auto text = read_text(path);
    if (!text) {
        // Recognised by its text, which read_text also gives for a folder: there are no contents
        // to keep then.
        const bool worth_keeping = text.error() != NOT_A_FILE;
        return {Settings{}, text.error(), worth_keeping ? std::optional(text.error()) : std::nullopt};
    }
    // The read succeeded but holds no text: the file is missing.
    if (!text.value()) return {};
    auto settings = read_settings_text(*text.value());
    if (!settings) return {Settings{}, std::nullopt, settings.error()};
    return {std::move(settings.value()), std::nullopt, std::nullopt};
}

Settings load_settings(const std::filesystem::path& path) { return read_settings(path).settings; }

std::string unreadable_settings_line(const std::string& reason) {
    return "설정 파일을 읽을 수 없어 기본 설정으로 시작합니다: " + reason;
}

Result<std::optional<std::filesystem::path>> keep_discarded_settings(const std::filesystem::path& path) {
    using R = Result<std::optional<std::filesystem::path>>;
    std::error_code ec;
    // A link whose target is gone counts as gone too. If the check itself fails, the code goes on
    // and the next call reports why.
    if (!std::filesystem::exists(path, ec) && !ec) return R(std::nullopt);
    // A move keeps every byte at once, however large, and a link to the file stays a link.
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    if (ec) return R::failure(ec.message());
    std::filesystem::path kept = file;
    // Appends to the full name, so config.json becomes config.json.bad in the same folder.
    kept += ".bad";
    std::filesystem::rename(file, kept, ec);
    if (ec) return R::failure(ec.message());
    return R(std::move(kept));
}

std::string kept_settings_line(const std::string& reason, const std::filesystem::path& kept) {
    return "설정 파일을 쓸 수 없어 기본 설정으로 시작했습니다 (" + reason + "). 원래 파일은 " + text_from_path(kept) +
           "에 보관했습니다";
}

} // namespace lumikin
