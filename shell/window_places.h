#pragma once
// Where each character window is, kept up to date by the main thread and read from any thread
// without waiting for it: the command pool, the wander, keep-on-top and cursor threads.
#include "ground/geometry.h"
#include "monitor_watch.h"

#include <QWidget>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

struct WindowPlace {
    WId native = 0;
    Rect rect;    // outer, physical pixels
    SizeI client; // physical pixels
    double scale = 1;
    Rect work_area; // of the window's monitor
    bool on_top = true;
};

// Reads the window's place from the toolkit and its monitor's work area from the watch; main thread only.
WindowPlace place_of(const QWidget& window, const MonitorWatch& monitors);

class WindowPlaces {
public:
    void set(const std::string& label, const WindowPlace& place);
    void erase(const std::string& label);
    std::optional<WindowPlace> get(const std::string& label) const;
    std::vector<std::string> labels() const;

private:
    mutable std::mutex lock_;
    std::map<std::string, WindowPlace> places_;
};

} // namespace lumikin
