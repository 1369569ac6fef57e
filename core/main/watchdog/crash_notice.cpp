/*
 * Shows the crash notice only if its mark was there and could be removed.
 */
#include "crash_notice.h"

#include "placement/windows/windows.h"

namespace lumikin {

void show_crash_notice_once(Messages& messages, const CrashFiles& files) {
    if (take_crash_notice(files))
        messages.show_message(MessageKind::Information, PRODUCT_NAME, crash_notice_text(files));
}

} // namespace lumikin
