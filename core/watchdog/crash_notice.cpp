/*
 * Shows the crash notice as an information message, only when take_crash_notice answers true.
 */
#include "crash_notice.h"

#include "../windows/windows.h"

namespace lumikin {

void show_crash_notice_once(Shell& shell, const CrashFiles& files) {
    if (take_crash_notice(files)) shell.show_message(MessageKind::Information, PRODUCT_NAME, crash_notice_text(files));
}

} // namespace lumikin
