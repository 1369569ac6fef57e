#pragma once
// Everything the user reads about updates: box title, questions, outcomes, trimmed notes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumikin {

inline constexpr const char* UPDATE_TITLE = "Lumikin 업데이트";
inline constexpr const char* UPDATE_CONFIRM = "업데이트";
inline constexpr const char* UPDATE_LATER = "나중에";
inline constexpr const char* UPDATE_CONNECT_FAILED =
    "업데이트 서버에 연결할 수 없습니다.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.";
inline constexpr const char* UPDATE_INSTALL_FAILED = "업데이트를 내려받지 못했습니다. 나중에 다시 시도해 주세요.";
inline constexpr const char* UPDATE_ALREADY_INSTALLING = "업데이트를 이미 설치하고 있습니다.";
inline constexpr size_t NOTES_CHAR_LIMIT = 1200;

// Trimmed of white space at both ends; past the limit cut to it (in characters) and ended with "…".
std::string shown_notes(std::string_view notes);
std::string update_question(std::string_view new_version, std::string_view running_version, std::string_view notes);
std::string up_to_date_text(std::string_view running_version);
// For a program the update cannot replace, such as one a package manager installed.
std::string use_package_manager_text(std::string_view new_version);
std::string check_failed_line(std::string_view failure);
std::string install_failed_line(std::string_view failure);
// "지난 업데이트가 남긴 폴더를 지웠습니다: a, b (지우지 못한 것: c: why)"
std::string leftovers_line(const std::vector<std::string>& removed, const std::vector<std::string>& failed);

} // namespace lumikin
