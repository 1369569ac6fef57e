// The page channel on any request a page could send: the first line is the command's name,
// the rest its argument text. Nothing may crash, and every answer is one of the three kinds.
#include "fake_shell.h"
#include "doors/page_interface/commands.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string name = input.substr(0, newline);
    const std::string arguments = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    lumikin::testing::TestHost t;
    t.shell.add_window("fenn-1", {1000, 600, 288, 384});
    t.shell.cursor = lumikin::PointF{1100, 700};
    const lumikin::CommandAnswer answer = lumikin::run_command(t.host, "fenn-1", name, arguments);
    if (answer.kind == lumikin::CommandAnswer::Kind::Failure && answer.failure.empty()) std::abort();
    return 0;
}
