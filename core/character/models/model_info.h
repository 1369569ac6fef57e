#pragma once
// Character layer: stands on placement and the ground.
// The "모델 정보…" box: who made the model a character shows and how it may be used.
#include "character/host/character_host.h"

#include <string>

namespace lumikin {

// What the user calls the model: the file's name without its extension, or the built-in one's.
std::string model_name(const std::string& model_path);
// The box's text for a model path (a file, or the built-in model).
std::string model_info_text(CharacterHost& host, const std::string& model_path);
// Reads the shown model's meta in the background and shows it in an information box.
void show_model_info(CharacterHost& host, const std::string& label);

} // namespace lumikin
