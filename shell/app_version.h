#pragma once

namespace lumikin {

// The program's version, compiled into one file alone so that a build of another version
// recompiles only that file.
const char* app_version();

} // namespace lumikin
