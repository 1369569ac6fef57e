// Builds the character menu afresh at every opening from the settings and the window state.
#include "character_menu.h"
#include "menu_tables.h"

#include "character/gallery/gallery.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/windows.h"

#include "autostart_label.h"

#include <algorithm>

namespace lumikin {
namespace {

using Items = std::vector<MenuItem>;

// One submenu per group, in the order the groups first occur, each with its actions in list order.
Items action_items(const FennConfig& cfg, const std::vector<ActionInfo>& actions) {
    Items items{MenuItem::check("idle", "대기 중 자동 동작 (5~10초마다)", cfg.idle_actions), MenuItem::separator()};
    std::vector<std::string> groups;
    for (const ActionInfo& action : actions) {
        // Keeps the first occurrence of each group: actions in groups A, B, A give A with two
        // members, then B with one.
        if (std::find(groups.begin(), groups.end(), action.group) == groups.end()) groups.push_back(action.group);
    }
    for (const std::string& group : groups) {
        Items members;
        for (const ActionInfo& action : actions) {
            if (action.group == group) members.push_back(MenuItem::plain("act:" + action.key, action.label));
        }
        // The count has to be read before members is moved into the submenu on the next line.
        const std::string label = group + " (" + std::to_string(members.size()) + ")";
        items.push_back(MenuItem::submenu(label, std::move(members)));
    }
    return items;
}

Items wander_items(const FennConfig& cfg) {
    Items items{MenuItem::check("wander", "가만히 두면 돌아다니기", cfg.wander), MenuItem::separator()};
    for (uint32_t minutes : WANDER_MINUTES) {
        const std::string m = std::to_string(minutes);
        // A stored value that is not among WANDER_MINUTES leaves all of these unticked.
        items.push_back(MenuItem::check("wmin:" + m, "안 건드린 지 " + m + "분 뒤부터", minutes == cfg.wander_minutes));
    }
    items.push_back(MenuItem::separator());
    items.push_back(MenuItem::check("wwin", "다른 창 위에도 올라가기", cfg.wander_on_windows));
    return items;
}

Items view_items(const FennConfig& cfg) {
    return {MenuItem::check("view:full", "전신", !cfg.face_view()),
            MenuItem::check("view:face", "얼굴만", cfg.face_view())};
}

// The tick compares each step with the brightness of the character's model, not with a setting in
// FennConfig as the opacity menu does.
Items brightness_items(double factor) {
    Items items;
    for (double step : BRIGHTNESS_STEPS) {
        const std::string label = percent_text(step) + "%" + (matches_step(step, 1) ? " (기본)" : "");
        // The id carries the step as decimal text, while the label shows it as a percentage; the
        // two texts are made separately, so a change of wording leaves the id alone.
        items.push_back(MenuItem::check("bright:" + decimal_text(step), label, matches_step(factor, step)));
    }
    return items;
}

Items opacity_items(const FennConfig& cfg) {
    Items items;
    for (double step : OPACITY_STEPS) {
        const std::string label = matches_step(step, 1) ? "불투명 (기본)" : percent_text(step) + "% 보이기";
        items.push_back(MenuItem::check("opa:" + decimal_text(step), label, matches_step(cfg.opacity, step)));
    }
    items.push_back(MenuItem::separator());
    items.push_back(MenuItem::check("hover", "마우스를 올리면 또렷하게", cfg.hover_reveal));
    return items;
}

Items size_items() {
    Items items;
    // The id is the position in SIZE_PRESETS, so a chosen id has a meaning only against the same
    // table in the same order.
    for (size_t i = 0; i < SIZE_PRESETS.size(); ++i)
        items.push_back(MenuItem::plain("size:" + std::to_string(i), SIZE_PRESETS[i].label));
    return items;
}

Items position_items() {
    Items items;
    for (const PositionPreset& p : POSITION_PRESETS)
        items.push_back(MenuItem::plain(std::string("pos:") + p.horizontal + "-" + p.vertical, p.label));
    return items;
}

std::optional<std::string> current_model(GroundState& state, const std::string& label) {
    return model_path_of(state, label);
}

// Returns a copy so that the menu is built without holding the lock. A label whose page has sent
// nothing gives an empty list, and its action submenu then has just the idle switch and a
// separator.
std::vector<ActionInfo> registered_actions(DoorsState& state, const std::string& label) {
    std::lock_guard guard(state.registered_actions.lock);
    const auto it = state.registered_actions.value.find(label);
    return it == state.registered_actions.value.end() ? std::vector<ActionInfo>{} : it->second;
}

// Counts a menu as on screen for exactly as long as it is alive.
class OpenMenu {
public:
    explicit OpenMenu(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
    ~OpenMenu() { count_.fetch_sub(1); }
    // A copy would subtract a second time for a single addition and leave the count too low.
    OpenMenu(const OpenMenu&) = delete;
    OpenMenu& operator=(const OpenMenu&) = delete;

private:
    // Held by reference: the counter has to outlive this object.
    std::atomic<int>& count_;
};

} // namespace

Result<Menu> build_character_menu(DoorsHost& host, const std::string& label) {
    // Each lock is taken alone, for a copy, and released before the next.
    const FennConfig cfg = config_for(host.state, label);
    const std::optional<std::string> model = current_model(host.state, label);
    const double brightness = brightness_for(host.state, model);
    const std::vector<ActionInfo> actions = registered_actions(host.doors_state, label);

    const Result<bool> autostart = host.autostart.autostart_enabled();
    // When the autostart state cannot be read, the item is shown unticked and the menu still
    // opens.
    const bool autostart_on = autostart.ok() && autostart.value();
    // An unknown stacking state is shown as on top.
    const bool on_top = host.stacking.always_on_top(label).value_or(true);
    // Drives both ends of the range: adding is offered below CHARACTER_LIMIT, and closing only
    // while more than one character is open, so the last one cannot be closed from this menu.
    const int n = count_character_windows(host);
    const std::string add_label = "캐릭터 추가 (" + std::to_string(n) + "/" + std::to_string(CHARACTER_LIMIT) + ")";

    return Menu{
        MenuItem::plain("add", add_label, n < CHARACTER_LIMIT),
        MenuItem::plain("remove", "이 캐릭터 닫기", n > 1),
        MenuItem::separator(),
        build_gallery_submenu(host, model),
        MenuItem::plain("model", "내 VRM 파일 고르기…"),
        MenuItem::plain("model-info", "모델 정보…"),
        MenuItem::submenu("동작", action_items(cfg, actions)),
        MenuItem::submenu("돌아다니기", wander_items(cfg)),
        MenuItem::separator(),
        MenuItem::submenu("보기", view_items(cfg)),
        MenuItem::submenu("밝기 (지금 모델)", brightness_items(brightness)),
        MenuItem::submenu("투명도", opacity_items(cfg)),
        MenuItem::submenu("크기", size_items()),
        MenuItem::submenu("위치", position_items()),
        MenuItem::check("top", "항상 위", on_top),
        MenuItem::check("autostart", platform::autostart_label(), autostart_on),
        MenuItem::separator(),
        MenuItem::plain("version", "버전 " + host.program.version(), false),
        MenuItem::plain("update", "업데이트 확인…"),
        MenuItem::plain("quit", "종료"),
    };
}

// The order matters: the catalogue is refreshed before the gallery submenu is built, and the
// target is stored before the menu appears, because handle_menu_event receives an id without a
// label. A failed refresh is only reported, and the menu opens with what there is.
Status show_character_menu(DoorsHost& host, const std::string& label, std::optional<PointI> at) {
    if (Status fetching = refresh_catalogue(host); !fetching) host.diagnostics.diagnostic(fetching.error());
    {
        // The inner block releases this lock before build_character_menu takes others.
        std::lock_guard guard(host.doors_state.menu_target.lock);
        host.doors_state.menu_target.value = label;
    }
    Result<Menu> menu = build_character_menu(host, label);
    // Leaves before the open-menu count is raised, though menu_target already names this
    // character.
    if (!menu) return Status::failure(menu.error());
    // Wandering and the keep-on-top guard hold still while this is above zero.
    OpenMenu open(host.process.open_menu_count);
    // popup_menu returns only after the menu is dismissed, so the count stays raised for the whole
    // time it is on screen.
    return host.menus.popup_menu(label, menu.value(), at);
}

std::optional<PointI> tray_menu_place(bool pointer_away, const std::optional<Rect>& tray_icon,
                                      const std::optional<std::vector<Monitor>>& monitors) {
    if (!pointer_away) return std::nullopt;
    // An icon rectangle without area is treated as unknown. Otherwise the menu goes to the icon's
    // lower left corner: an icon at (1800, 0) that is 24 high gives (1800, 24).
    if (tray_icon && tray_icon->width > 0 && tray_icon->height > 0) return PointI{tray_icon->x, tray_icon->bottom()};
    // The first monitor is the primary one; the menu facility keeps the menu on the screen.
    if (monitors && !monitors->empty()) {
        const Rect& work = monitors->front().work_area;
        // The minus one stays on the last pixel inside: a work area of 1920 by 1040 at the origin
        // gives (1919, 1039).
        return PointI{saturate_i32(int64_t(work.x) + work.width - 1), saturate_i32(int64_t(work.y) + work.height - 1)};
    }
    // With neither an icon nor a monitor to go by, the pointer is used after all.
    return std::nullopt;
}

void show_tray_menu(DoorsHost& host) {
    std::optional<std::string> first;
    for (const std::string& label : host.windows.window_labels()) {
        // The comparison is of text, not of numbers: "10" sorts before "2".
        if (is_character_label(label) && (!first || label < *first)) first = label;
    }
    // With no character open there is no menu to show, and the click does nothing.
    if (!first) return;
    const bool away = host.desktop.pointer_away();
    // The icon and the monitors are asked for only when the pointer is away, since tray_menu_place
    // ignores both otherwise.
    const auto at = tray_menu_place(away, away ? host.menus.tray_icon_rect() : std::nullopt,
                                    away ? host.desktop.monitors() : std::nullopt);
    // A tray click has no one to tell about a failure.
    (void)show_character_menu(host, *first, at);
}

} // namespace lumikin
