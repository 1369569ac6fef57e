#pragma once
// A scripted desktop for core tests: windows are plain records, every effect is recorded.
#include "main/host.h"
#include "self_install.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lumikin::testing {

struct FakeWindow {
    Rect rect; // outer, physical pixels
    double scale = 1.0;
    bool visible = false;
    bool revealed = false;
    bool ignore_mouse = false;
    bool on_top = true;
    std::optional<Rect> work_area = Rect{0, 0, 1920, 1040};
    bool scale_readable = true;
    bool rect_readable = true;
};

struct SentEvent {
    std::string label, name;
    nlohmann::json payload;
};

class FakeShell : public Shell {
public:
    std::map<std::string, FakeWindow> windows;
    std::vector<Monitor> monitor_list{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
    bool monitors_readable = true;
    std::optional<PointF> cursor;
    std::vector<SentEvent> events;
    std::vector<std::string> raised; // labels, in raising order
    std::vector<std::string> lowered;
    std::optional<ForegroundWindow> foreground;
    std::vector<Rect> frames;      // other applications' windows, front to back
    bool every_window_seen = true; // false: a Wayland session, where native windows are unseen
    int frame_reads = 0;
    std::vector<std::string> diagnostics;
    std::vector<std::string> created;  // labels, in creation order
    std::vector<std::string> revealed; // labels, one per reveal_window
    struct Later {
        std::string label;
        std::chrono::milliseconds delay;
        std::function<void()> work;
    };
    std::vector<Later> later; // call_later's work, not run until a test runs it
    std::vector<std::pair<std::string, Menu>> popups;
    std::vector<std::optional<PointI>> popup_places; // one per popup: where it opened, none at the pointer
    bool pointer_is_away = false;
    std::optional<Rect> tray_icon;
    std::function<void()> while_popup;          // runs while a popped-up menu is on screen
    std::function<void()> while_unpacking;      // runs as an update's package is unpacked
    std::optional<std::string> fail_create_for; // label whose creation fails
    std::function<void(std::optional<std::string>)> pending_dialog;
    std::optional<std::string> dialog_folder; // where the last file dialog opened; none: the home folder
    Result<bool> autostart = false;
    bool autostart_switch_fails = false;
    int exit_code = -1;
    std::string app_version = "1.2.3";
    std::optional<std::string> tray_tooltip;
    struct Message {
        MessageKind kind;
        std::string title, text;
    };
    std::vector<Message> messages;
    std::optional<std::filesystem::path> models_path;
    struct Question {
        std::string title, text, confirm, cancel;
        std::function<void()> confirmed;
    };
    std::vector<Question> questions;
    std::filesystem::path program = "/build/lumikin";
    struct HandOver {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };
    std::vector<HandOver> hand_overs;
    bool hand_over_fails = false;

    Status create_window(const WindowSpec& spec) override {
        if (fail_create_for == spec.label) return Status::failure("window creation failed");
        FakeWindow w;
        w.rect = {0, 0, trunc_i32(spec.width * default_scale), trunc_i32(spec.height * default_scale)};
        w.scale = default_scale;
        windows[spec.label] = w;
        created.push_back(spec.label);
        return {};
    }
    std::vector<std::string> window_labels() override {
        std::vector<std::string> out;
        for (auto& [label, w] : windows) out.push_back(label);
        return out;
    }
    std::optional<Rect> window_rect(const std::string& label) override {
        auto* w = find(label);
        if (!w || !w->rect_readable) return std::nullopt;
        return w->rect;
    }
    std::optional<SizeI> client_size(const std::string& label) override {
        auto r = window_rect(label);
        if (!r) return std::nullopt;
        return SizeI{r->width, r->height};
    }
    std::optional<double> scale_factor(const std::string& label) override {
        auto* w = find(label);
        if (!w || !w->scale_readable) return std::nullopt;
        return w->scale;
    }
    std::optional<Rect> work_area(const std::string& label) override {
        auto* w = find(label);
        return w ? w->work_area : std::nullopt;
    }
    Status move_window(const std::string& label, int32_t x, int32_t y) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->rect.x = x;
        w->rect.y = y;
        return {};
    }
    Status resize_window(const std::string& label, int32_t width, int32_t height) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->rect.width = width;
        w->rect.height = height;
        return {};
    }
    Status set_ignore_mouse(const std::string& label, bool ignore) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->ignore_mouse = ignore;
        return {};
    }
    Status show_window(const std::string& label) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->visible = true;
        return {};
    }
    Status reveal_window(const std::string& label) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->revealed = true;
        revealed.push_back(label);
        return {};
    }
    void call_later(const std::string& label, std::chrono::milliseconds delay, std::function<void()> work) override {
        later.push_back({label, delay, std::move(work)});
    }
    // Runs the work that came due for windows still open, as the shell's timers would.
    void run_later() {
        for (auto& l : std::exchange(later, {}))
            if (windows.contains(l.label)) l.work();
    }
    Status destroy_window(const std::string& label) override {
        return windows.erase(label) ? Status{} : Status::failure("no window");
    }
    std::optional<bool> always_on_top(const std::string& label) override {
        auto* w = find(label);
        if (!w) return std::nullopt;
        return w->on_top;
    }
    Status set_always_on_top(const std::string& label, bool on) override {
        auto* w = find(label);
        if (!w) return Status::failure("no window");
        w->on_top = on;
        return {};
    }
    void raise_topmost(const std::string& label) override { raised.push_back(label); }
    void lower_to_bottom(const std::string& label) override { lowered.push_back(label); }
    void emit_event(const std::string& label, const std::string& name, const nlohmann::json& payload) override {
        std::lock_guard guard(lock);
        events.push_back({label, name, payload});
    }
    std::optional<std::vector<Monitor>> monitors() override {
        if (!monitors_readable) return std::nullopt;
        return monitor_list;
    }
    std::optional<PointF> cursor_position() override { return cursor; }
    bool pointer_away() override { return pointer_is_away; }
    std::optional<ForegroundWindow> foreground_window() override { return foreground; }
    std::vector<Rect> window_frames() override {
        ++frame_reads;
        return frames;
    }
    bool sees_every_window() override { return every_window_seen; }
    Status popup_menu(const std::string& label, const Menu& menu, std::optional<PointI> at) override {
        popups.emplace_back(label, menu);
        popup_places.push_back(at);
        if (while_popup) while_popup();
        return {};
    }
    void open_model_dialog(const std::optional<std::string>& folder,
                           std::function<void(std::optional<std::string>)> done) override {
        dialog_folder = folder;
        pending_dialog = std::move(done);
    }
    void show_message(MessageKind kind, const std::string& title, const std::string& text) override {
        std::lock_guard guard(lock);
        messages.push_back({kind, title, text});
    }
    void ask_question(const std::string& title, const std::string& text, const std::string& confirm,
                      const std::string& cancel, std::function<void()> confirmed) override {
        std::lock_guard guard(lock);
        questions.push_back({title, text, confirm, cancel, std::move(confirmed)});
    }
    std::optional<std::filesystem::path> models_folder() override { return models_path; }
    Result<bool> autostart_enabled() override { return autostart; }
    Status set_autostart(bool on) override {
        if (autostart_switch_fails) return Status::failure("registry refused");
        autostart = on;
        return {};
    }
    Status create_tray_icon(const std::string& text) override {
        tray_tooltip = text;
        return {};
    }
    std::optional<Rect> tray_icon_rect() override { return tray_icon; }
    std::string version() override { return app_version; }
    void exit_app(int code) override { exit_code = code; }
    void diagnostic(const std::string& text) override {
        std::lock_guard guard(lock);
        diagnostics.push_back(text);
    }
    std::filesystem::path program_path() override { return program; }
    // tar stands in for the program's own unpacking, which has tests of its own; the install's
    // steps around it are what these tests check.
    Status unpack_archive(const std::filesystem::path& tar_gz, const std::filesystem::path& into) override {
        if (while_unpacking) while_unpacking();
        const std::string command = "tar -xzf '" + tar_gz.string() + "' -C '" + into.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return Status::failure("tar failed");
        return {};
    }
    Status hand_over_to(const std::filesystem::path& to, const std::vector<std::string>& arguments) override {
        std::lock_guard guard(lock);
        if (hand_over_fails) return Status::failure("cannot start " + to.string());
        hand_overs.push_back({to, arguments});
        return {};
    }

    // Opens a visible window directly, for tests that start from a given desktop.
    FakeWindow& add_window(const std::string& label, Rect rect, double scale = 1.0) {
        FakeWindow w;
        w.rect = rect;
        w.scale = scale;
        w.visible = true;
        w.revealed = true;
        return windows[label] = w;
    }

    double default_scale = 1.0;
    std::mutex lock;

private:
    FakeWindow* find(const std::string& label) {
        auto it = windows.find(label);
        return it == windows.end() ? nullptr : &it->second;
    }
};

// Any well-formed update key serves where nothing is verified.
inline constexpr const char* ANY_UPDATER_KEY =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQjVGNzZDNkYwRDVBMzEyNwpSV1FuTVZvTmIyejN0ZkxtbUNOdkxEWU5pREdPZmtpb3ozU1ZwcW5GRjVFSVhRSGJNdUNQQjE3MAo=";

// Answers each URL from a table; a URL not in it fails as a refused connection would.
class FakeNetwork : public Network {
public:
    struct Fetch {
        std::string url;
        std::chrono::milliseconds timeout;
        uint64_t limit;
    };
    std::map<std::string, Result<Bytes>> answers;
    std::vector<Fetch> fetches;
    std::function<void()> while_fetching; // runs inside every fetch, before it answers

    Result<Bytes> fetch_limited(const std::string& url, std::chrono::milliseconds timeout, uint64_t limit) override {
        {
            std::lock_guard guard(lock_);
            fetches.push_back({url, timeout, limit});
        }
        if (while_fetching) while_fetching();
        std::lock_guard guard(lock_);
        auto it = answers.find(url);
        if (it == answers.end()) return Result<Bytes>::failure("Couldn't connect to server");
        return it->second;
    }
    size_t fetch_count() {
        std::lock_guard guard(lock_);
        return fetches.size();
    }

private:
    std::mutex lock_;
};

// A host over a FakeShell with settings stored in a temporary folder and a hand-wound clock.
struct TestHost {
    explicit TestHost(std::filesystem::path settings_path = {}, Settings settings = {},
                      std::filesystem::path places_file = {})
        : state(std::move(settings_path), std::move(settings), std::move(places_file)) {
        process.now = [this] { return clock_now; };
        process.start_background = [this](std::function<void()> loop) -> Status {
            background.push_back(std::move(loop));
            return {};
        };
    }
    // Background work a command started uses the host, so it ends before any member goes; the
    // update schedule's pause is cut short rather than waited out.
    ~TestHost() { tasks.finish(); }
    FakeShell shell;
    HostState state;
    ProcessWide process;
    Instant clock_now{};
    // The process's endless loops, kept and never run: they would outlive the test.
    std::vector<std::function<void()>> background;
    FakeNetwork network;
    TaskPool tasks{4};
    platform::SelfInstaller installer{shell};
    Host host{state, shell, installer, process, network, tasks};
};

} // namespace lumikin::testing
