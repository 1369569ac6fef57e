#pragma once
// Placement layer: stands on the ground.
// Character windows: opening, placing, counting, adding beside another, closing, resizing.
#include "placement/host/placement_host.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace lumikin {

inline constexpr int CHARACTER_LIMIT = 10;
inline constexpr const char* LABEL_PREFIX = "fenn-";
inline constexpr const char* PRODUCT_NAME = "Lumikin";
// Logical pixels between a placed window and the work area's side edge.
inline constexpr double EDGE_MARGIN_LOGICAL = 20;
// Logical pixels between a new character and the one it was added beside.
inline constexpr double BESIDE_GAP_LOGICAL = 10;
// The primary work area when there are no monitors.
inline constexpr Rect FALLBACK_WORK_AREA{0, 0, 1280, 720};

// "fenn-" and a positive decimal number without leading zeros.
bool is_character_label(std::string_view label);
// Orders character labels by their number.
bool by_character_number(const std::string& a, const std::string& b);
// The label names a character window that is open right now.
bool is_open_character_window(PlacementHost& host, const std::string& label);
std::string label_for(int n); // "fenn-{n}"

// The monitor that holds the window's centre, each half dropping its remainder.
std::optional<Monitor> monitor_holding_centre(const Rect& window, const std::vector<Monitor>& monitors);
// Where a window of pw × ph physical pixels opens when it has no usable place: its bottom edge on
// the bottom of the primary work area, its right edge the edge margin in from that area's right.
Position default_position(int32_t pw, int32_t ph, double s, const std::vector<Monitor>& monitors);

// The smallest side a character window is given, logical pixels.
inline constexpr double MIN_WINDOW_LOGICAL = 64;

// A window may be taller than its screen (the largest size on a small screen: its feet stand
// on the floor and its head reaches past the top), but not without bound: each side is at most
// this many times the largest monitor's.
inline constexpr double MAX_WINDOW_MONITORS = 2;

// Client size in logical pixels: a square of the width in face view, else width × height.
// The stored size may be anything a file can hold; each side is used clamped from
// MIN_WINDOW_LOGICAL up to MAX_WINDOW_MONITORS times the largest monitor's side (the fallback
// work area's without monitors). The stored value stays as it is.
struct LogicalSize {
    double width = 0, height = 0;
    bool operator==(const LogicalSize&) const = default;
};
LogicalSize logical_size(const FennConfig& cfg, const std::vector<Monitor>& monitors);
LogicalSize logical_size(PlacementHost& host, const FennConfig& cfg); // against the shell's monitors

// The longest a new window stays unseen while its page has neither drawn its character nor put
// anything on its message line: a page stuck on the way must not keep its character out of sight.
inline constexpr std::chrono::seconds REVEAL_FALLBACK{10};

// Opens the window shown but unseen; it is revealed once its page asks (reveal_once) or after
// REVEAL_FALLBACK, so the desktop never holds an empty or loading-only character window.
Status open_character_window(PlacementHost& host, const std::string& label);
// Reveals the window the first time it is asked for after opening; later asks change nothing, so
// a page that loads again (after its renderer was lost) leaves a seen window as it is.
Status reveal_once(PlacementHost& host, const std::string& label);
int count_character_windows(PlacementHost& host);
Status add_character(PlacementHost& host, const std::string& source_label);
Status close_character(PlacementHost& host, const std::string& label);
// Resizes to the configured size, keeping the horizontal centre and the feet line.
void apply_window_size(PlacementHost& host, const std::string& label);
// The page framed the character anew (another view or model): the feet move within the window,
// so the window moves to keep them on the line they stood on.
void keep_feet_on_reframe(PlacementHost& host, const std::string& label, double old_ratio, double new_ratio);
void place_window(PlacementHost& host, const std::string& label, const std::string& horizontal,
                  const std::string& vertical);
// Keeps where the window is now as the character's position.
void remember_position(PlacementHost& host, const std::string& label);

// The window's scale factor when the shell reads a usable one (finite and above 0).
std::optional<double> scale_of(PlacementHost& host, const std::string& label);
double scale_or_one(PlacementHost& host, const std::string& label);

} // namespace lumikin
