/*
 * Catches the std::system_error that the std::thread constructor throws on refusal and returns its
 * message, behind a fixed prefix, as a failed Result.
 */
#include "thread_start.h"

#include <system_error>

namespace lumikin {

Result<std::thread> start_thread(std::function<void()> body) {
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error& refused) {
        return Result<std::thread>::failure(thread_refused_text(refused.code().message()));
    }
}

std::string thread_refused_text(const std::string& reason) { return "작업 스레드를 시작할 수 없습니다: " + reason; }

} // namespace lumikin
