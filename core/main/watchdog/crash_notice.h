#pragma once
// The start after the watchdog gave up tells the user once, without waiting for an answer.
#include "character/host/messages.h"
#include "crash_record.h"

namespace lumikin {

void show_crash_notice_once(Messages& messages, const CrashFiles& files);

} // namespace lumikin
