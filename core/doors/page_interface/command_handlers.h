#pragma once
// The commands behind the channel. The channel has already checked the caller and that every
// required argument is present with its JSON type.
#include "commands.h"

namespace lumikin {

using CommandHandler = CommandAnswer (*)(DoorsHost& host, const std::string& label, const nlohmann::json& args);

CommandAnswer get_model_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer read_file_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer list_motions_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer get_brightness_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);

CommandAnswer cursor_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer set_ignore_mouse_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer set_foot_ratio_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_start_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_move_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer drag_end_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
CommandAnswer open_menu_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);
// The page has drawn its character or put something on its message line: its window may be seen.
CommandAnswer ready_to_show_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);

CommandAnswer register_actions_command(DoorsHost& host, const std::string& label, const nlohmann::json& args);

// The channel's refusal of an argument that is present but malformed.
CommandAnswer malformed_argument(const std::string& member);

} // namespace lumikin
