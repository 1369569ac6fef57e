#pragma once
// The character windows, addressed by label. Positions and sizes are physical pixels. The
// shell implements it; tests fake it. Every call may come from any thread; the shell carries
// window work out on its main thread.
#include "ground/geometry.h"
#include "ground/result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct WindowSpec {
    std::string label;
    std::string title;
    double width = 0, height = 0; // client size, logical pixels
};

class CharacterWindows {
public:
    virtual ~CharacterWindows() = default;

    virtual Status create_window(const WindowSpec& spec) = 0; // created hidden
    virtual std::vector<std::string> window_labels() = 0;
    virtual std::optional<Rect> window_rect(const std::string& label) = 0; // outer position and size
    virtual std::optional<SizeI> client_size(const std::string& label) = 0;
    virtual std::optional<double> scale_factor(const std::string& label) = 0;
    virtual std::optional<Rect> work_area(const std::string& label) = 0; // of the window's monitor
    virtual Status move_window(const std::string& label, int32_t x, int32_t y) = 0;
    virtual Status resize_window(const std::string& label, int32_t width, int32_t height) = 0;
    virtual Status set_ignore_mouse(const std::string& label, bool ignore) = 0;
    // Shown unseen: fully transparent and taking no clicks, while its page runs and draws as in
    // any shown window (a hidden window's page does not draw).
    virtual Status show_window(const std::string& label) = 0;
    // Seen from now on, and taking clicks as set_ignore_mouse says.
    virtual Status reveal_window(const std::string& label) = 0;
    // Runs `work` on the main thread after `delay`, unless the window has gone by then; not waited for.
    virtual void call_later(const std::string& label, std::chrono::milliseconds delay, std::function<void()> work) = 0;
    virtual Status destroy_window(const std::string& label) = 0;
    // Delivered to that window's page only; failures are dropped.
    virtual void emit_event(const std::string& label, const std::string& name, const nlohmann::json& payload) = 0;
};

} // namespace lumikin
