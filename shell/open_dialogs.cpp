/*
 * Holds the open dialogs in the order they were registered, behind a lock; a dialog's destroyed
 * signal takes its entry out again.
 */
#include "open_dialogs.h"

#include <algorithm>

namespace lumikin {

void OpenDialogs::keep_above_characters(QWidget& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Taken after the flag, because changing a window's flags can recreate its native window.
    const WId native = dialog.winId();
    {
        std::lock_guard guard(lock_);
        open_.push_back({&dialog, native});
    }
    connect(&dialog, &QObject::destroyed, this, [this](QObject* gone) {
        std::lock_guard guard(lock_);
        std::erase_if(open_, [gone](const Open& o) { return o.dialog == gone; });
    });
}

std::optional<WId> OpenDialogs::oldest() const {
    std::lock_guard guard(lock_);
    if (open_.empty()) return std::nullopt;
    return open_.front().native;
}

} // namespace lumikin
