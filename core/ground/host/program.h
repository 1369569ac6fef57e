#pragma once
// The running program as a whole: its version, and ending it.
#include <string>

namespace lumikin {

class Program {
public:
    virtual ~Program() = default;
    virtual std::string version() = 0;
    virtual void exit_app(int code) = 0;
};

} // namespace lumikin
