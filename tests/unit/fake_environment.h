#pragma once
// A made-up process environment for the platform layer.
#include "environment.h"

#include <map>
#include <string>

namespace lumikin::testing {

inline platform::Environment environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

} // namespace lumikin::testing
