/*
 * Chooses which character windows to open and brings the rest of the program up after them. The
 * windows come first, then the tray icon, the two loops in the background, the update schedule and
 * the catalogue; the first step that fails is returned and those after it do not run.
 */
#include "setup.h"

#include "character/gallery/gallery.h"
#include "character/keep_on_top/keep_on_top.h"
#include "character/updater/updater.h"
#include "character/wander/wander.h"
#include "placement/windows/windows.h"

#include <algorithm>

namespace lumikin {

std::vector<std::string> labels_to_open(const Settings& settings) {
    // Records under other keys stay in the file but open nothing; of the character labels, the
    // lowest numbers up to the limit.
    std::vector<std::string> labels;
    for (const auto& [label, cfg] : settings.fenns)
        if (is_character_label(label)) labels.push_back(label);
    // Sorted by number before the cut, because byte order puts "fenn-10" ahead of "fenn-2" and
    // would keep the wrong one.
    std::sort(labels.begin(), labels.end(), by_character_number);
    if (labels.size() > size_t(CHARACTER_LIMIT)) labels.resize(CHARACTER_LIMIT);
    std::sort(labels.begin(), labels.end());
    if (labels.empty()) labels.push_back(label_for(1));
    return labels;
}

Status run_setup(Host& host, const std::vector<std::string>& labels) {
    for (const auto& label : labels) {
        if (auto opened = open_character_window(host, label); !opened) return opened;
    }
    if (auto tray = host.menus.create_tray_icon(std::string(PRODUCT_NAME) + " " + host.program.version()); !tray)
        return tray;
    // Both loops hold host by reference, so it must outlive them.
    if (Status started = host.process.start_background([&host] { keep_on_top_loop(host); }); !started) return started;
    host.process.take_program_start();
    if (Status started = host.process.start_background([&host] { wander_loop(host); }); !started) return started;
    if (Status started = update_schedule(host); !started) return started;
    return refresh_catalogue(host);
}

} // namespace lumikin
