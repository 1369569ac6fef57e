#pragma once
// What the core needs from the desktop shell. The Qt shell implements it; tests fake it.
// Every call may come from any thread; the shell carries window work out on its main thread.
#include "ground/foreground.h"
#include "ground/geometry.h"
#include "ground/menu_model.h"
#include "ground/result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {

enum class MessageKind { Information, Warning };

struct WindowSpec {
    std::string label;
    std::string title;
    double width = 0, height = 0; // client size, logical pixels
};

class Shell {
public:
    virtual ~Shell() = default;

    // Character windows, addressed by label. Positions and sizes are physical pixels.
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
    virtual std::optional<bool> always_on_top(const std::string& label) = 0;
    virtual Status set_always_on_top(const std::string& label, bool on) = 0;
    // Back to the top of the topmost windows without taking the focus; not waited for.
    virtual void raise_topmost(const std::string& label) = 0;
    // Below every other window, for as long as a fullscreen application owns its monitor; not waited for.
    virtual void lower_to_bottom(const std::string& label) = 0;
    // Delivered to that window's page only; failures are dropped.
    virtual void emit_event(const std::string& label, const std::string& name, const nlohmann::json& payload) = 0;

    // Desktop.
    virtual std::optional<std::vector<Monitor>> monitors() = 0;
    virtual std::optional<PointF> cursor_position() = 0; // physical screen pixels
    virtual std::optional<ForegroundWindow> foreground_window() = 0;
    // Other applications' windows that may give ledges, front to back (empty when unreadable).
    virtual std::vector<Rect> window_frames() = 0;

    // Menus and dialogs. popup_menu returns once the menu is dismissed; the choice goes to the
    // menu-event handler. The file dialog does not block; its answer comes to `done` later.
    virtual Status popup_menu(const std::string& label, const Menu& menu) = 0;
    // It opens in `folder`, or in the user's home folder when there is none.
    virtual void open_model_dialog(const std::optional<std::string>& folder,
                                   std::function<void(std::optional<std::string> path)> done) = 0;
    // A message box with one OK button; shown without waiting for it to be closed.
    virtual void show_message(MessageKind kind, const std::string& title, const std::string& text) = 0;
    // An information box with a confirming and a cancelling button, shown without waiting.
    // `confirmed` runs on the main thread when the confirming one is pressed, and only then.
    virtual void ask_question(const std::string& title, const std::string& text, const std::string& confirm,
                              const std::string& cancel, std::function<void()> confirmed) = 0;

    // Where downloaded gallery models live, or none when the per-user data folder is unknown.
    virtual std::optional<std::filesystem::path> models_folder() = 0;

    // Start with the system.
    virtual Result<bool> autostart_enabled() = 0;
    virtual Status set_autostart(bool on) = 0;

    // Tray icon "tray" with this tooltip; its clicks reach the tray handler.
    virtual Status create_tray_icon(const std::string& tooltip) = 0;

    // Application.
    virtual std::string version() = 0;
    virtual void exit_app(int code) = 0;
    virtual void diagnostic(const std::string& text) = 0; // the text and a line break to standard error

    // Replacing the program with a new version.
    virtual std::filesystem::path program_path() = 0; // the running program, links resolved
    virtual Status unpack_archive(const std::filesystem::path& tar_gz, const std::filesystem::path& into) = 0;
    // Starts `program` and ends this process, letting the new one take over as the single instance.
    // A program that cannot be started is a failure, and this process goes on.
    virtual Status hand_over_to(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace lumikin
