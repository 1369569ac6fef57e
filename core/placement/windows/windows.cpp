#include "windows.h"
#include "free_place.h"
#include "ground/state/fenn_runtime.h"

#include "ground/host/settings_access.h"

#include <algorithm>
#include <cmath>

namespace lumikin {
namespace {

// The monitor holding the desktop's origin; when the one that held it went away, the first listed,
// which the shell lists as the system's primary: a place on no monitor would leave the character
// out of sight.
Rect primary_work_area(const std::vector<Monitor>& monitors) {
    for (const auto& m : monitors)
        if (m.area.contains(0, 0)) return m.work_area;
    return monitors.empty() ? FALLBACK_WORK_AREA : monitors.front().work_area;
}

// The remembered position when the window's centre would lie on some monitor, else the default.
Position initial_position(const std::optional<Position>& remembered, int32_t pw, int32_t ph, double s,
                          const std::vector<Monitor>& monitors) {
    if (remembered && monitor_holding_centre({remembered->x, remembered->y, pw, ph}, monitors)) return *remembered;
    return default_position(pw, ph, s, monitors);
}

bool label_open(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// A restart opens the characters the settings hold, so every open one gets its record, where it
// stands, even when nothing was ever changed for it.
void keep_open_characters(PlacementHost& host, const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
        if (!is_character_label(label)) continue;
        FennConfig record;
        if (const auto r = host.windows.window_rect(label)) record.position = Position{r->x, r->y};
        add_config(host, label, record);
    }
}

// Beside the source, clear of the other characters; none for the default placement.
std::optional<Position> place_beside_source(PlacementHost& host, const std::string& source_label,
                                            const FennConfig& source, const std::vector<std::string>& labels) {
    const auto r = host.windows.window_rect(source_label);
    if (!r) return std::nullopt;
    const double s = scale_or_one(host, source_label);
    FennConfig full_view = source;
    full_view.view_mode = "full";
    const std::vector<Monitor> monitors = host.desktop.monitors().value_or(std::vector<Monitor>{});
    const LogicalSize size = logical_size(full_view, monitors);
    const SizeI physical{round_i32(size.width * s), round_i32(size.height * s)};
    std::vector<Rect> others;
    for (const std::string& label : labels)
        if (is_character_label(label))
            if (const auto other = host.windows.window_rect(label)) others.push_back(*other);
    const BesideRequest request{*r, physical, trunc_i32(BESIDE_GAP_LOGICAL * s),
                                default_position(physical.width, physical.height, s, monitors)};
    return place_beside(request, others, monitors);
}

} // namespace

std::optional<Monitor> monitor_holding_centre(const Rect& window, const std::vector<Monitor>& monitors) {
    const int32_t cx = saturate_i32(int64_t(window.x) + window.width / 2);
    const int32_t cy = saturate_i32(int64_t(window.y) + window.height / 2);
    for (const Monitor& m : monitors)
        if (m.area.contains(cx, cy)) return m;
    return std::nullopt;
}

Position default_position(int32_t pw, int32_t ph, double s, const std::vector<Monitor>& monitors) {
    const Rect a = primary_work_area(monitors);
    return {saturate_i32(int64_t(a.x) + a.width - pw - trunc_i32(EDGE_MARGIN_LOGICAL * s)),
            saturate_i32(int64_t(a.y) + a.height - ph)};
}

bool is_character_label(std::string_view label) {
    if (!label.starts_with(LABEL_PREFIX)) return false;
    const std::string_view number = label.substr(std::string_view(LABEL_PREFIX).size());
    return !number.empty() && number.front() != '0' &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool by_character_number(const std::string& a, const std::string& b) {
    // Numbers without leading zeros compare as their lengths, then their digits.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool is_open_character_window(PlacementHost& host, const std::string& label) {
    if (!is_character_label(label)) return false;
    return label_open(host.windows.window_labels(), label);
}

std::string label_for(int n) { return LABEL_PREFIX + std::to_string(n); }

LogicalSize logical_size(const FennConfig& cfg, const std::vector<Monitor>& monitors) {
    double max_width = FALLBACK_WORK_AREA.width, max_height = FALLBACK_WORK_AREA.height;
    if (!monitors.empty()) {
        max_width = max_height = MIN_WINDOW_LOGICAL;
        for (const Monitor& m : monitors) {
            max_width = std::max<double>(max_width, m.area.width);
            max_height = std::max<double>(max_height, m.area.height);
        }
    }
    max_width *= MAX_WINDOW_MONITORS;
    max_height *= MAX_WINDOW_MONITORS;
    // fmax before fmin: a NaN side becomes the smallest one.
    const auto clamp = [](double v, double max) { return std::fmin(std::fmax(v, MIN_WINDOW_LOGICAL), max); };
    if (cfg.face_view()) {
        const double side = clamp(cfg.width, std::min(max_width, max_height));
        return {side, side};
    }
    return {clamp(cfg.width, max_width), clamp(cfg.height, max_height)};
}

LogicalSize logical_size(PlacementHost& host, const FennConfig& cfg) {
    return logical_size(cfg, host.desktop.monitors().value_or(std::vector<Monitor>{}));
}

Status open_character_window(PlacementHost& host, const std::string& label) {
    // Before the window exists, so that no ask of its page can come earlier.
    start_runtime(host.state, label);
    const FennConfig cfg = config_for(host.state, label);
    const std::vector<Monitor> monitors = host.desktop.monitors().value_or(std::vector<Monitor>{});
    const LogicalSize size = logical_size(cfg, monitors);
    if (auto created = host.windows.create_window({label, PRODUCT_NAME, size.width, size.height}); !created)
        return created;
    const auto s = scale_of(host, label);
    if (!s) return Status::failure("창의 배율을 읽을 수 없습니다");
    const int32_t pw = round_i32(size.width * *s), ph = round_i32(size.height * *s);
    const Position target = initial_position(cfg.position, pw, ph, *s, monitors);
    if (auto moved = host.windows.move_window(label, target.x, target.y); !moved) return moved;
    // A remembered place that could not be used is replaced by where the window is.
    if (cfg.position && *cfg.position != target) remember_position(host, label);
    // Clicks fall through until the page reports the pointer over the character.
    if (auto passed = host.windows.set_ignore_mouse(label, true); !passed) return passed;
    if (auto shown = host.windows.show_window(label); !shown) return shown;
    host.windows.call_later(label, REVEAL_FALLBACK, [&host, label] {
        if (auto revealed = reveal_once(host, label); !revealed)
            host.diagnostics.diagnostic("캐릭터 창을 보여 줄 수 없습니다: " + revealed.error());
    });
    return {};
}

Status reveal_once(PlacementHost& host, const std::string& label) {
    if (!take_first_reveal(host.state, label)) return {};
    return host.windows.reveal_window(label);
}

int count_character_windows(PlacementHost& host) {
    const auto labels = host.windows.window_labels();
    return int(std::count_if(labels.begin(), labels.end(), is_character_label));
}

Status add_character(PlacementHost& host, const std::string& source_label) {
    if (count_character_windows(host) >= CHARACTER_LIMIT) return {};
    const auto labels = host.windows.window_labels();
    int n = 1;
    while (label_open(labels, label_for(n))) ++n;
    const std::string label = label_for(n);

    keep_open_characters(host, labels);
    const FennConfig source = config_for(host.state, source_label);
    const std::optional<Position> position = place_beside_source(host, source_label, source, labels);
    update_config(host, label, [&](FennConfig& cfg) {
        cfg.width = source.width;
        cfg.height = source.height;
        cfg.position = position;
    });
    return open_character_window(host, label);
}

Status close_character(PlacementHost& host, const std::string& label) {
    if (count_character_windows(host) <= 1) return {};
    remove_config(host, label);
    forget_runtime(host.state, label);
    return host.windows.destroy_window(label);
}

} // namespace lumikin
