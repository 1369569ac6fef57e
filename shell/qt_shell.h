#pragma once
// The core's Shell on Qt: every window operation is carried out on the main thread; reads of
// where windows are come from a record the main thread keeps, and never wait for it.
#include "character_window.h"
#include "doors/page_interface/cursor_push.h"
#include "doors/pointer_away/pointer_away.h"
#include "main/host.h"
#include "monitor_watch.h"
#include "open_dialogs.h"
#include "page_profile.h"
#include "window_places.h"
#include "single_instance.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <map>
#include <mutex>

namespace lumikin {

class QtShell : public QObject, public Shell {
    Q_OBJECT
public:
    QtShell();
    void attach(Host& host);
    // The guard this process holds, let go when an update hands over to the new version.
    void attach(SingleInstance& guard) { guard_ = &guard; }

    Status create_window(const WindowSpec& spec) override;
    std::vector<std::string> window_labels() override;
    std::optional<Rect> window_rect(const std::string& label) override;
    std::optional<SizeI> client_size(const std::string& label) override;
    std::optional<double> scale_factor(const std::string& label) override;
    std::optional<Rect> work_area(const std::string& label) override;
    Status move_window(const std::string& label, int32_t x, int32_t y) override;
    Status resize_window(const std::string& label, int32_t width, int32_t height) override;
    Status set_ignore_mouse(const std::string& label, bool ignore) override;
    Status show_window(const std::string& label) override;
    Status reveal_window(const std::string& label) override;
    void call_later(const std::string& label, std::chrono::milliseconds delay, std::function<void()> work) override;
    Status destroy_window(const std::string& label) override;
    std::optional<bool> always_on_top(const std::string& label) override;
    Status set_always_on_top(const std::string& label, bool on) override;
    void raise_topmost(const std::string& label) override;
    void lower_to_bottom(const std::string& label) override;
    void emit_event(const std::string& label, const std::string& name, const nlohmann::json& payload) override;
    std::optional<std::vector<Monitor>> monitors() override;
    std::optional<PointF> cursor_position() override;
    bool pointer_away() override { return pointer_away_.load(); }
    std::optional<ForegroundWindow> foreground_window() override;
    std::vector<Rect> window_frames() override;
    bool sees_every_window() override;
    Status popup_menu(const std::string& label, const Menu& menu, std::optional<PointI> at) override;
    void open_model_dialog(const std::optional<std::string>& folder,
                           std::function<void(std::optional<std::string>)> done) override;
    void show_message(MessageKind kind, const std::string& title, const std::string& text) override;
    void ask_question(const std::string& title, const std::string& text, const std::string& confirm,
                      const std::string& cancel, std::function<void()> confirmed) override;
    std::optional<std::filesystem::path> models_folder() override;
    Result<bool> autostart_enabled() override;
    Status set_autostart(bool on) override;
    Status create_tray_icon(const std::string& tooltip) override;
    std::optional<Rect> tray_icon_rect() override;
    std::string version() override;
    void exit_app(int code) override;
    void diagnostic(const std::string& text) override;
    std::filesystem::path program_path() override;
    Status unpack_archive(const std::filesystem::path& tar_gz, const std::filesystem::path& into) override;
    Status hand_over_to(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;

private:
    CharacterWindow* find(const std::string& label) const; // main thread only
    // Changes the labelled window on the main thread.
    template <class F>
    Status act(const std::string& label, F&& change);
    void forget(const std::string& label);
    std::optional<WId> native_id(const std::string& label); // any thread
    // One native read of the pointer for every page, and for the menus open.
    void follow_pointer();
    void follow_monitors(const std::vector<Monitor>& before, const std::vector<Monitor>& after);
    // Shows a dialog or message box above every character; main thread only.
    void show_above_characters(QWidget& dialog);

    Host* host_ = nullptr;
    SingleInstance* guard_ = nullptr;
    QThreadPool commands_;
    PageProfile* profile_ = nullptr;
    std::map<std::string, QPointer<CharacterWindow>> windows_; // main thread only
    MonitorWatch* monitors_ = nullptr;
    OpenDialogs dialogs_;
    WindowPlaces places_; // what other threads read of the windows, without waiting
    PointerFreshness freshness_;
    std::atomic<bool> pointer_away_{false}; // the latest judged reading, for any thread
    CursorPush cursor_push_;
    MenuAwayWatch menu_away_;
    QTimer cursor_timer_;

    QSystemTrayIcon* tray_ = nullptr;
    std::mutex diagnostics_lock_;
};

} // namespace lumikin
