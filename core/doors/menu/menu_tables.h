#pragma once
// The value lists behind the menu's choices. The builder shows them and the handler accepts
// only what they hold, so both read the same tables.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace lumikin {

struct SizePreset {
    const char* label;
    double width, height; // logical pixels
};
inline constexpr std::array<SizePreset, 4> SIZE_PRESETS{{
    {"작게", 192, 256},
    {"보통", 288, 384},
    {"크게", 384, 512},
    {"아주 크게", 576, 768},
}};

struct PositionPreset {
    const char* label;
    const char* horizontal;
    const char* vertical;
};
inline constexpr std::array<PositionPreset, 5> POSITION_PRESETS{{
    {"오른쪽 아래", "right", "bottom"},
    {"가운데 아래", "center", "bottom"},
    {"왼쪽 아래", "left", "bottom"},
    {"오른쪽 위", "right", "top"},
    {"왼쪽 위", "left", "top"},
}};

inline constexpr std::array<double, 9> OPACITY_STEPS{1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2};
inline constexpr std::array<double, 9> BRIGHTNESS_STEPS{0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.35, 1.5};
inline constexpr std::array<uint32_t, 6> WANDER_MINUTES{1, 3, 5, 10, 20, 30};

// Stored numbers went through JSON and arithmetic, so a table value matches approximately.
inline constexpr double CHECK_TOLERANCE = 0.001;

inline bool matches_step(double value, double step) { return std::fabs(value - step) < CHECK_TOLERANCE; }

// The shortest decimal text that reads back to the same double, never in exponent form:
// 1 → "1", 0.9 → "0.9", 1.35 → "1.35".
inline std::string decimal_text(double value) {
    char buffer[400]; // room for the longest fixed form of any finite double
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc{}) return {};
    return std::string(buffer, end);
}

// The value as a whole percent: 1.35 → "135".
inline std::string percent_text(double value) { return std::to_string(std::lround(value * 100)); }

} // namespace lumikin
