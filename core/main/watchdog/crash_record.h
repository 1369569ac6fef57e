#pragma once
// What the watchdog leaves on disk: crashes.log, one line per crash or hang with the last ones kept,
// and a mark that asks the next start by hand to tell the user once that it stopped bringing the program back.
#include "ground/result.h"
#include "child_end.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumikin {

inline constexpr std::size_t CRASH_LOG_LINES = 50;

struct CrashFiles {
    std::filesystem::path folder; // the program's state folder

    std::filesystem::path log() const { return folder / "crashes.log"; }
    std::filesystem::path notice() const { return folder / "crash-notice"; }
};

// "2026-12-31T19:07:41Z 0.1.0 SIGSEGV": the time in UTC, the version, how it ended.
std::string crash_line(std::chrono::system_clock::time_point when, std::string_view version, const ChildEnd& end);

// `log` with `line` added at the end, keeping its last `keep` lines.
std::string with_line_added(std::string_view log, std::string_view line, std::size_t keep);

// Adds the line to crashes.log, making the folder when it is missing.
Status record_crash(const CrashFiles& files, std::string_view line);

Status leave_crash_notice(const CrashFiles& files);
// True once after leave_crash_notice: the mark is gone when this answers.
bool take_crash_notice(const CrashFiles& files);

// The box's text: "Lumikin이 잇달아 예기치 않게 종료되어 다시 시작하지 않았습니다.\n기록: {crashes.log}".
std::string crash_notice_text(const CrashFiles& files);

} // namespace lumikin
