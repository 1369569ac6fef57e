// What each chosen menu id does to the character whose menu was opened last.
#include "character_menu.h"
#include "menu_tables.h"

#include "character/gallery/gallery.h"
#include "character/models/model_choice.h"
#include "character/models/model_info.h"
#include "character/updater/updater.h"
#include "ground/host/settings_access.h"
#include "ground/settings/view_payload.h"
#include "ground/state/fenn_runtime.h"
#include "ground/text/path_text.h"
#include "placement/windows/windows.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

namespace lumikin {
namespace {

// The whole text as a number of type T, or none.
template <class T>
std::optional<T> parse_whole(std::string_view text) {
    // For the unsigned types used here, from_chars takes no minus sign, so "-1" is refused rather
    // than wrapped to a huge number.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not belong to the number, so the end has
    // to be compared too: "10" passes and "10x" is refused. Empty text and a number too large for
    // T come back as errors.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The number as read, when it lies within CHECK_TOLERANCE of a value of the table.
std::optional<double> parse_step(std::string_view text, std::span<const double> table) {
    const std::optional<double> value = parse_whole<double>(text);
    if (!value) return std::nullopt;
    // With the brightness table, 1.3504 passes because it is 0.0004 from 1.35, while 1.3 is 0.05
    // from its nearest step and is refused. NaN matches no step, as each comparison with it is
    // false.
    const bool listed =
        std::any_of(table.begin(), table.end(), [&](double step) { return matches_step(*value, step); });
    return listed ? value : std::nullopt;
}

// Applies and saves the change; hands back the record as stored, for the events that follow.
FennConfig change_config(DoorsHost& host, const std::string& label, const std::function<void(FennConfig&)>& change) {
    FennConfig stored;
    // The copy is taken inside the callback, after the change, so the caller sends the very values
    // it set and needs no second read. This relies on update_config running the callback before it
    // returns; otherwise a default record would come back.
    update_config(host, label, [&](FennConfig& cfg) {
        change(cfg);
        stored = cfg;
    });
    return stored;
}

void send_view(DoorsHost& host, const std::string& label, const FennConfig& stored) {
    host.windows.emit_event(label, "view", view_payload(stored));
}

void set_brightness_of_current_model(DoorsHost& host, const std::string& label, double factor) {
    // Brightness is stored under the model's path, not under the character's label. Without a
    // model path nothing is stored and no event goes out.
    const std::optional<std::string> model = model_path_of(host.state, label);
    if (!model) return;
    set_brightness(host, *model, factor);
    host.windows.emit_event(label, "brightness", factor);
}

// The folder of the model the character shows, if it is a file on disk.
std::optional<std::string> current_model_folder(DoorsHost& host, const std::string& label) {
    const std::optional<std::string> model = model_path_of(host.state, label);
    if (!model || *model == BUILTIN_MODEL) return std::nullopt;
    const std::filesystem::path folder = path_from_text(*model).parent_path();
    // A bare file name has no parent part, so the dialog gets no starting folder instead of an
    // empty one.
    if (folder.empty()) return std::nullopt;
    return text_from_path(folder);
}

// The callback copies the label, because the caller's string may be gone when the answer comes. It
// holds host by reference, so host must outlive the dialog.
void open_model_dialog(DoorsHost& host, const std::string& label) {
    // The answer may come long after; it belongs to the character chosen now, if it is still open.
    host.model_dialog.open_model_dialog(current_model_folder(host, label),
                                        [&host, label](std::optional<std::string> path) {
                                            if (!path || path->empty() || !is_open_character_window(host, label))
                                                return;
                                            apply_model(host, label, *path);
                                        });
}

void toggle_autostart(DoorsHost& host) {
    const Result<bool> enabled = host.autostart.autostart_enabled();
    // A state that cannot be read counts as off, so the choice then tries to switch autostart on.
    const bool on = enabled.ok() && enabled.value();
    if (Status switched = host.autostart.set_autostart(!on); !switched)
        host.diagnostics.diagnostic("자동 실행 설정 실패: " + switched.error());
}

// Numeric arguments are parsed and checked against their table before anything is stored, and an
// unlisted value ends the call without a message. Switches are flipped inside the update callback,
// on the record being changed, not on a copy read earlier.
void act(DoorsHost& host, const std::string& label, std::string_view kind, const std::string& argument) {
    if (kind == "add") {
        if (Status added = add_character(host, label); !added)
            host.diagnostics.diagnostic("캐릭터를 추가할 수 없습니다: " + added.error());
    } else if (kind == "remove") {
        if (Status closed = close_character(host, label); !closed)
            host.diagnostics.diagnostic("캐릭터를 닫을 수 없습니다: " + closed.error());
    } else if (kind == "gal") {
        choose_gallery_model(host, label, argument);
    } else if (kind == "model") {
        open_model_dialog(host, label);
    } else if (kind == "model-info") {
        show_model_info(host, label);
    } else if (kind == "act") {
        host.windows.emit_event(label, "play-action", argument);
    } else if (kind == "idle") {
        const FennConfig stored = change_config(host, label, [](FennConfig& c) { c.idle_actions = !c.idle_actions; });
        host.windows.emit_event(label, "idle-actions", stored.idle_actions);
    } else if (kind == "wander") {
        change_config(host, label, [](FennConfig& c) { c.wander = !c.wander; });
    } else if (kind == "wmin") {
        const std::optional<uint32_t> minutes = parse_whole<uint32_t>(argument);
        // Minutes are whole numbers, so they are compared exactly, without the tolerance used for
        // the steps: "5" passes, "4" and "5.0" do not.
        if (!minutes || std::find(WANDER_MINUTES.begin(), WANDER_MINUTES.end(), *minutes) == WANDER_MINUTES.end())
            return;
        change_config(host, label, [&](FennConfig& c) { c.wander_minutes = *minutes; });
    } else if (kind == "wwin") {
        change_config(host, label, [](FennConfig& c) { c.wander_on_windows = !c.wander_on_windows; });
    } else if (kind == "view") {
        // Anything but "face" becomes "full", so no other mode text can reach the stored record.
        const std::string mode = argument == "face" ? "face" : "full";
        // The mode is stored before the window is resized, because apply_window_size is given only
        // the label and not the new mode.
        send_view(host, label, change_config(host, label, [&](FennConfig& c) { c.view_mode = mode; }));
        apply_window_size(host, label);
    } else if (kind == "bright") {
        if (const std::optional<double> factor = parse_step(argument, BRIGHTNESS_STEPS))
            set_brightness_of_current_model(host, label, *factor);
    } else if (kind == "opa") {
        const std::optional<double> opacity = parse_step(argument, OPACITY_STEPS);
        if (!opacity) return;
        send_view(host, label, change_config(host, label, [&](FennConfig& c) { c.opacity = *opacity; }));
    } else if (kind == "hover") {
        send_view(host, label, change_config(host, label, [](FennConfig& c) { c.hover_reveal = !c.hover_reveal; }));
    } else if (kind == "size") {
        const std::optional<uint64_t> index = parse_whole<uint64_t>(argument);
        // The argument is an index into the presets: "3" picks the last one, 576 by 768, and "4"
        // is refused.
        if (!index || *index >= SIZE_PRESETS.size()) return;
        const SizePreset& preset = SIZE_PRESETS[*index];
        change_config(host, label, [&](FennConfig& c) {
            c.width = preset.width;
            c.height = preset.height;
        });
        apply_window_size(host, label);
    } else if (kind == "pos") {
        // "right-bottom" splits at its first dash into the horizontal "right" and the vertical
        // "bottom"; text without a dash is ignored.
        const size_t dash = argument.find('-');
        if (dash == std::string::npos) return;
        place_window(host, label, argument.substr(0, dash), argument.substr(dash + 1));
    } else if (kind == "top") {
        // An unreadable state counts as on, so the choice then asks for the window to be taken off
        // the top.
        const bool on = host.stacking.always_on_top(label).value_or(true);
        (void)host.stacking.set_always_on_top(label, !on); // the window keeps its state on failure
    } else if (kind == "autostart") {
        toggle_autostart(host);
    }
    // Any other kind, such as the disabled "version" and "gal-wait", does nothing.
}

} // namespace

void handle_menu_event(DoorsHost& host, const std::string& id) {
    // Quitting and updating concern the whole program, so they come before the target lookup and
    // work even when no character window is open.
    if (id == "quit") {
        host.program.exit_app(0);
        return;
    }
    if (id == "update") {
        check_for_update(host, true);
        return;
    }

    std::optional<std::string> target;
    {
        // The lock covers only the copy. The action runs after it is released, and a menu opened
        // meanwhile cannot change the target halfway through.
        std::lock_guard guard(host.doors_state.menu_target.lock);
        target = host.doors_state.menu_target.value;
    }
    // The character may have been closed since its menu opened.
    if (!target || !is_open_character_window(host, *target)) return;

    // "size:2" gives the kind "size" and the argument "2". Only the first colon splits, so later
    // ones stay in the argument. Without a colon, substr up to npos takes the whole id as the kind
    // and the argument is empty.
    const size_t colon = id.find(':');
    const std::string_view kind = std::string_view(id).substr(0, colon);
    const std::string argument = colon == std::string::npos ? std::string() : id.substr(colon + 1);
    act(host, *target, kind, argument);
}

} // namespace lumikin
