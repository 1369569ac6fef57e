#pragma once
// Character windows: opening, placing, counting, adding beside another, closing, resizing.
#include "../host.h"

#include <optional>

namespace lumikin {

inline constexpr int CHARACTER_LIMIT = 10;
inline constexpr const char* LABEL_PREFIX = "fenn-";
inline constexpr const char* PRODUCT_NAME = "Lumikin";
// Logical pixels between a placed window and the work area's side edge.
inline constexpr double EDGE_MARGIN_LOGICAL = 20;
// Logical pixels between a new character and the one it was added beside.
inline constexpr double BESIDE_GAP_LOGICAL = 10;
// The primary work area when no monitor holds the desktop's origin.
inline constexpr Rect FALLBACK_WORK_AREA{0, 0, 1280, 720};

bool is_character_label(const std::string& label);
// The label names a character window that is open right now.
bool is_open_character_window(Host& host, const std::string& label);
std::string label_for(int n); // "fenn-{n}"

// Client size in logical pixels: a square of the width in face view, else width × height.
struct LogicalSize { double width = 0, height = 0; };
LogicalSize logical_size(const FennConfig& cfg);

Status open_character_window(Host& host, const std::string& label);
int count_character_windows(Host& host);
Status add_character(Host& host, const std::string& source_label);
Status close_character(Host& host, const std::string& label);
void apply_window_size(Host& host, const std::string& label);
void place_window(Host& host, const std::string& label, const std::string& horizontal, const std::string& vertical);

// The window's scale factor when the shell reads a usable one (finite and above 0).
std::optional<double> scale_of(Host& host, const std::string& label);
double scale_or_one(Host& host, const std::string& label);

} // namespace lumikin
