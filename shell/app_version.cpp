#include "app_version.h"

namespace lumikin {

const char* app_version() { return LUMIKIN_VERSION; }

} // namespace lumikin
