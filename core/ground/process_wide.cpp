/*
 * Keeps the latest touch for each label and derives idle time from it, with the map read and
 * written under one lock.
 */
#include "process_wide.h"

namespace lumikin {

void ActivityRecord::touch(const std::string& label, bool pointer_over, Instant now) {
    std::lock_guard guard(lock_);
    entries_[label] = Entry{now, pointer_over};
}

std::optional<ActivityRecord::Entry> ActivityRecord::entry(const std::string& label) const {
    std::lock_guard guard(lock_);
    auto it = entries_.find(label);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

Clock::duration ActivityRecord::idle_time(const std::string& label, Instant start, Instant now) const {
    // This is a copy, so the lock is already free here.
    auto e = entry(label);
    if (e && e->pointer_over) return Clock::duration::zero();
    // A label never touched counts as idle since `start`.
    return now - (e ? e->last_touch : start);
}

} // namespace lumikin
