#pragma once
// The name of the channel a later start uses to reach the running instance. It is derived from
// the settings folder, so instances that share a settings file find each other whatever
// temporary folder each was started with, and instances on different settings never meet.
#include "environment.h"

#include <filesystem>
#include <string>

namespace lumikin::platform {

// A local-socket name as the toolkit takes it: a full path for a Unix socket, a bare name for
// a Windows pipe.
std::string single_instance_name(const std::filesystem::path& settings_folder, const Environment& env);

} // namespace lumikin::platform
