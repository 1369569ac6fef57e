#include "doors/menu/autostart_label.h"

namespace lumikin::platform {

// An XDG autostart entry runs when the user logs in.
const char* autostart_label() { return "로그인 시 자동 실행"; }

} // namespace lumikin::platform
