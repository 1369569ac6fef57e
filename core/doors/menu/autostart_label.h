#pragma once
// The menu's name for starting with the system, which says when the system starts the program.

namespace lumikin::platform {

const char* autostart_label();

} // namespace lumikin::platform
