#pragma once
// Doors layer: stands on every layer but main.
// The thirteen commands a page calls. Each acts on the window whose page called it.
#include "doors/host/doors_host.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumikin {

struct CommandAnswer {
    enum class Kind { Json, Bytes, Failure };
    Kind kind = Kind::Json;
    nlohmann::json json;              // Kind::Json
    std::vector<unsigned char> bytes; // Kind::Bytes
    std::string failure;              // Kind::Failure

    static CommandAnswer value(nlohmann::json v) { return {Kind::Json, std::move(v), {}, {}}; }
    static CommandAnswer data(std::vector<unsigned char> b) { return {Kind::Bytes, nullptr, std::move(b), {}}; }
    static CommandAnswer fail(std::string text) { return {Kind::Failure, nullptr, {}, std::move(text)}; }
};

// Runs `name` for the character window `label` with the argument object as JSON text.
// The channel refuses unknown commands, malformed or mistyped arguments and callers that are
// not open character windows before any command runs.
CommandAnswer run_command(DoorsHost& host, const std::string& label, const std::string& name,
                          const std::string& arguments_json);

// The channel's refusal of a caller that is no open character window's page.
CommandAnswer caller_refused();

} // namespace lumikin
