#include "doors/menu/autostart_label.h"

namespace lumikin::platform {

// The Run key starts the program with Windows.
const char* autostart_label() { return "윈도우 시작 시 자동 실행"; }

} // namespace lumikin::platform
