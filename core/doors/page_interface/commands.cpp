/*
 * Checks a page's call against a table of command names and argument types, then passes it to the
 * matching handler. An unknown name, a caller that is no open character window, text that is no
 * JSON object, and a missing or mistyped argument are refused in that order. Handlers can
 * therefore read their listed arguments without testing presence or type again.
 */
#include "commands.h"

#include "placement/windows/windows.h"
#include "command_handlers.h"

#include <algorithm>
#include <map>
#include <vector>

namespace lumikin {
namespace {

enum class ArgType { Text, Boolean, Number, Array };

struct Argument {
    const char* name;
    ArgType type;
};

struct Command {
    std::vector<Argument> arguments;
    CommandHandler run;
};

const std::map<std::string, Command>& commands() {
    // Built once, on the first call, even if several threads arrive together, and constant from
    // then on. A new command needs its row here, with each argument its handler reads.
    static const std::map<std::string, Command> table{
        {"get_model", {{}, get_model_command}},
        {"read_file", {{{"path", ArgType::Text}}, read_file_command}},
        {"list_motions", {{{"path", ArgType::Text}}, list_motions_command}},
        {"get_brightness", {{{"path", ArgType::Text}}, get_brightness_command}},
        {"cursor", {{}, cursor_command}},
        {"set_ignore_mouse", {{{"ignore", ArgType::Boolean}}, set_ignore_mouse_command}},
        {"drag_start", {{}, drag_start_command}},
        {"drag_move", {{}, drag_move_command}},
        {"drag_end", {{}, drag_end_command}},
        {"open_menu", {{}, open_menu_command}},
        {"set_foot_ratio", {{{"ratio", ArgType::Number}}, set_foot_ratio_command}},
        {"register_actions", {{{"list", ArgType::Array}}, register_actions_command}},
        {"ready_to_show", {{}, ready_to_show_command}},
    };
    return table;
}

bool has_type(const nlohmann::json& value, ArgType type) {
    switch (type) {
    case ArgType::Text: return value.is_string();
    case ArgType::Boolean: return value.is_boolean();
    // Integers count as numbers too, so a ratio sent as 1 passes just like 1.0.
    case ArgType::Number: return value.is_number();
    case ArgType::Array: return value.is_array();
    }
    return false;
}

} // namespace

CommandAnswer malformed_argument(const std::string& member) {
    return CommandAnswer::fail("명령 인자의 형식이 올바르지 않습니다: " + member);
}

CommandAnswer caller_refused() { return CommandAnswer::fail("이 창에서는 명령을 쓸 수 없습니다"); }

CommandAnswer run_command(DoorsHost& host, const std::string& label, const std::string& name,
                          const std::string& arguments_json) {
    const auto found = commands().find(name);
    if (found == commands().end()) return CommandAnswer::fail("알 수 없는 명령입니다: " + name);
    if (!is_open_character_window(host, label)) return caller_refused();
    // With exceptions switched off, broken text yields a discarded value, which is not an object.
    // The next test thus covers both bad JSON and valid JSON of another kind, such as [].
    const auto args = nlohmann::json::parse(arguments_json, nullptr, false);
    if (!args.is_object()) return CommandAnswer::fail("명령 인자는 JSON 객체여야 합니다");
    // Only the listed arguments are looked at; extra members reach the handler unchecked.
    for (const auto& argument : found->second.arguments) {
        const auto member = args.find(argument.name);
        if (member == args.end()) return CommandAnswer::fail(std::string("명령 인자가 없습니다: ") + argument.name);
        if (!has_type(*member, argument.type)) return malformed_argument(argument.name);
    }
    return found->second.run(host, label, args);
}

} // namespace lumikin
