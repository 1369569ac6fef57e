#pragma once
// The commands behind the channel. The channel has already checked the caller and that every
// required argument is present with its JSON type.
#include "commands.h"

namespace lumikin {

using CommandHandler = CommandAnswer (*)(Host& host, const std::string& label, const nlohmann::json& args);

CommandAnswer get_model_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer read_file_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer list_motions_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer get_brightness_command(Host& host, const std::string& label, const nlohmann::json& args);

CommandAnswer cursor_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer set_ignore_mouse_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer set_foot_ratio_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_start_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_move_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_end_command(Host& host, const std::string& label, const nlohmann::json& args);
CommandAnswer open_menu_command(Host& host, const std::string& label, const nlohmann::json& args);
// The page has drawn its character or put something on its message line: its window may be seen.
CommandAnswer ready_to_show_command(Host& host, const std::string& label, const nlohmann::json& args);

CommandAnswer register_actions_command(Host& host, const std::string& label, const nlohmann::json& args);

// The channel's refusal of an argument that is present but malformed.
CommandAnswer malformed_argument(const std::string& member);

} // namespace lumikin
