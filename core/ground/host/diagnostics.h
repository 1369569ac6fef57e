#pragma once
// Where the core reports what went wrong when no one is there to read a message.
#include <string>

namespace lumikin {

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    virtual void diagnostic(const std::string& text) = 0; // the text and a line break to standard error
};

} // namespace lumikin
