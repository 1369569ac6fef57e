#pragma once
// The XDG base folders: the variable when it holds an absolute path, else the folder under home.
#include "environment.h"

#include <filesystem>
#include <optional>

namespace lumikin::platform {

// None without an absolute variable or a home folder: the root is never anyone's home.
std::optional<std::filesystem::path> xdg_folder(const Environment& env, const char* variable, const char* under_home);

} // namespace lumikin::platform
