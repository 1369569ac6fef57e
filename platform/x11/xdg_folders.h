#pragma once
// The XDG base folders: the variable when it holds an absolute path, else the folder under home.
#include "environment.h"

#include <filesystem>

namespace lumikin::platform {

std::filesystem::path xdg_folder(const Environment& env, const char* variable, const char* under_home);

} // namespace lumikin::platform
