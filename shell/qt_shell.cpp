/*
 * Gives the host its windows, menus, dialogs and tray icon, and brings the work on Qt objects to
 * the main thread. Calls that need a result wait there through on_main_thread; events, messages
 * and dialogs are queued and return at once. Questions about a window are answered from places_, a
 * record renewed after changes, so they need no turn of the main thread. attach must run before
 * the first window is created, since it makes the profile and monitor watch that create_window
 * dereferences. A timer follows the pointer, and the end of the last window quits the program.
 */
#include "qt_shell.h"

#include "character/updater/user_install.h"
#include "placement/windows/monitor_change.h"
#include "placement/windows/windows.h"

#include "app_paths.h"
#include "app_version.h"
#include "autostart.h"
#include "main_thread.h"
#include "doors/menu/character_menu.h"
#include "menu_popup.h"
#include "cursor.h"
#include "desktop_session.h"
#include "frames.h"
#include "physical_geometry.h"
#include "ground/text/path_text.h"
#include "stacking.h"
#include "stress_switches.h"
#include "tar_unpack.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace lumikin {
namespace {
const Status NO_WINDOW = Status::failure("창을 찾을 수 없습니다");
// open_menu keeps its command thread until the menu closes, and the others must go on meanwhile:
// more threads than there can be character windows, so each page still has one while a menu is open.
constexpr int COMMAND_THREADS = 16;
// With 16 threads the limit can be 15 at most; raising it further stops the build until
// COMMAND_THREADS grows too.
static_assert(COMMAND_THREADS > CHARACTER_LIMIT);
} // namespace

QtShell::QtShell()
    : freshness_(platform::through_xwayland()), cursor_push_(platform::through_xwayland()),
      menu_away_(platform::through_xwayland()) {
    commands_.setMaxThreadCount(COMMAND_THREADS);
}

void QtShell::attach(Host& host) {
    host_ = &host;
    profile_ = new PageProfile(host, commands_, this);
    monitors_ = new MonitorWatch(this);
    connect(monitors_, &MonitorWatch::changed, this, &QtShell::follow_monitors);
    // The reads of the windows do not wait; the timer also runs while a menu waits in its own loop.
    cursor_timer_.setInterval(CURSOR_PUSH_PERIOD);
    connect(&cursor_timer_, &QTimer::timeout, this, &QtShell::follow_pointer);
    cursor_timer_.start();
}

// One tick takes one reading and gives the same judged result to the cursor push and the menu
// watch. When the pointer cannot be read, pointer_away_ keeps its last value and both of them get
// an empty reading.
void QtShell::follow_pointer() {
    std::optional<PointerReading> reading = platform::pointer_reading();
    if (reading) {
        reading = freshness_.judged(*reading);
        pointer_away_ = lumikin::pointer_away(*reading, platform::through_xwayland());
    }
    cursor_push_.step(*host_, reading);
    // Past this test the loop asks for the active popup anew after each close. A popup that
    // refuses to close ends it, so it cannot spin on one that stays open.
    if (!menu_away_.closes(QApplication::activePopupWidget() != nullptr, reading, host_->process.now())) return;
    // A submenu closes first, then the menu it opened from.
    for (QWidget* popup; (popup = QApplication::activePopupWidget()) && popup->close();) {}
}

void QtShell::follow_monitors(const std::vector<Monitor>& before, const std::vector<Monitor>& after) {
    // A monitor change can alter a window's scale and work area without moving it. The places are
    // therefore taken anew before the change is passed on, or they would still describe the old
    // layout.
    for (const auto& [label, window] : windows_)
        if (window) places_.set(label, place_of(*window, *monitors_));
    follow_monitor_change(*host_, before, after);
}

// Called here from work already on the main thread, where windows_ is also changed. An unknown
// label and an entry with an empty pointer both give null, so callers need one test for both.
CharacterWindow* QtShell::find(const std::string& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.data();
}

// Runs from the window's destroyed signal. The label must leave both maps, or places_ would go on
// answering for a window that is gone and windows_ would not become empty.
void QtShell::forget(const std::string& label) {
    windows_.erase(label);
    places_.erase(label);
    // The program ends when its last character window is gone, however it went.
    if (windows_.empty()) qApp->quit();
}

Status QtShell::create_window(const WindowSpec& spec) {
    return on_main_thread([&]() -> Status {
        const QSize size(round_i32(spec.width), round_i32(spec.height));
        auto* window = new CharacterWindow(*host_, spec.label, size, *profile_);
        // Showing a character must not take the keyboard focus from the program the user is
        // working in.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        // The label must be free at this point: forget erases by label alone, so the end of an
        // older window with the same label would remove this entry.
        windows_[spec.label] = window;
        // Recorded before the call returns, so the caller can ask for the rectangle at once, even
        // though the window has not been shown here.
        places_.set(spec.label, place_of(*window, *monitors_));
        // Changes made through act are recorded there; this covers those the window reports
        // itself. The label is copied, as spec belongs to the caller and may be gone when the
        // signal comes.
        connect(window, &CharacterWindow::place_changed, this,
                [this, window, label = spec.label] { places_.set(label, place_of(*window, *monitors_)); });
        connect(window, &QObject::destroyed, this, [this, label = spec.label] { forget(label); });
        return {};
    });
}

std::vector<std::string> QtShell::window_labels() { return places_.labels(); }

// Runs one change on the main thread and turns a missing window into a failure. The change may
// delete the window, so the label is looked up a second time before the place is read; after
// destroy_window that lookup gives null and nothing is recorded.
template <class F>
Status QtShell::act(const std::string& label, F&& change) {
    return on_main_thread([&]() -> Status {
        auto* w = find(label);
        if (!w) return NO_WINDOW;
        change(*w);
        // Read back at once, so a caller that moved the window reads where it went.
        if (auto* still = find(label)) places_.set(label, place_of(*still, *monitors_));
        return {};
    });
}

// A label not yet recorded or already forgotten gives an empty result, not a zero rectangle; the
// other getters that read places_ do the same.
std::optional<Rect> QtShell::window_rect(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->rect) : std::nullopt;
}

std::optional<SizeI> QtShell::client_size(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->client) : std::nullopt;
}

std::optional<double> QtShell::scale_factor(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->scale) : std::nullopt;
}

std::optional<Rect> QtShell::work_area(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->work_area) : std::nullopt;
}

Status QtShell::move_window(const std::string& label, int32_t x, int32_t y) {
    if (stress_switches().no_moves) return {};
    // The screen is the one that holds the target point, not the one the window is on now, because
    // corner and ratio differ between screens. On a screen at (0, 0) with ratio 2, physical (300,
    // 200) becomes logical (150, 100). The lookup sits inside the change so that the screens are
    // read on the main thread.
    return act(label, [&](CharacterWindow& w) { w.move(to_logical(x, y, screen_at_physical(x, y))); });
}

Status QtShell::resize_window(const std::string& label, int32_t width, int32_t height) {
    return act(label, [&](CharacterWindow& w) {
        // A length needs just the ratio, not the screen's corner: at ratio 1.5, 300 physical
        // pixels are 200 logical ones.
        const double ratio = scale_of(w.screen()).ratio;
        w.setFixedSize(length_to_logical(width, ratio), length_to_logical(height, ratio));
    });
}

Status QtShell::set_ignore_mouse(const std::string& label, bool ignore) {
    return act(label, [&](CharacterWindow& w) { w.set_click_through(ignore); });
}

Status QtShell::show_window(const std::string& label) {
    return act(label, [](CharacterWindow& w) { w.show(); });
}

Status QtShell::reveal_window(const std::string& label) {
    return act(label, [](CharacterWindow& w) { w.reveal(); });
}

// The delay counts from when the main thread takes up the queued call, not from this call. If the
// window is gone by then, the work is dropped without notice.
void QtShell::call_later(const std::string& label, std::chrono::milliseconds delay, std::function<void()> work) {
    QMetaObject::invokeMethod(
        this,
        [this, label, delay, work = std::move(work)] {
            // The window as context: the timer goes with it.
            if (auto* w = find(label)) QTimer::singleShot(delay, w, work);
        },
        Qt::QueuedConnection);
}

Status QtShell::destroy_window(const std::string& label) {
    // Deleting emits destroyed, so forget has run before act goes on; for the last window that
    // also asks the program to quit.
    return act(label, [](CharacterWindow& w) { delete &w; });
}

std::optional<bool> QtShell::always_on_top(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->on_top) : std::nullopt;
}

Status QtShell::set_always_on_top(const std::string& label, bool on) {
    return act(label, [&](CharacterWindow& w) { w.set_always_on_top(on); });
}

std::optional<WId> QtShell::native_id(const std::string& label) {
    const auto place = places_.get(label);
    return place ? std::optional(place->native) : std::nullopt;
}

// Works on native ids alone and does not wait for the main thread: one id comes from the record,
// the other from the dialog list under its own lock.
void QtShell::raise_topmost(const std::string& label) {
    if (stress_switches().no_raise) return;
    const auto native = native_id(label);
    if (!native) return;
    if (const auto dialog = dialogs_.oldest()) platform::place_below(*native, *dialog);
    else platform::raise_topmost(*native);
}

void QtShell::show_above_characters(QWidget& dialog) {
    // Registered before it is shown, because changing the flags of a visible widget hides it, and
    // because a character raised during the show must already find the dialog in the list.
    dialogs_.keep_above_characters(dialog);
    dialog.show();
    // Registration affects later raises; the characters already up have to be put below the new
    // dialog here.
    for (const auto& label : places_.labels())
        if (const auto native = native_id(label)) platform::place_below(*native, dialog.winId());
}

void QtShell::lower_to_bottom(const std::string& label) {
    if (auto native = native_id(label)) platform::lower_to_bottom(*native);
}

// The window is looked up when the queued call runs, so an event for one that has gone by then is
// dropped. Events queued from the same thread keep their order.
void QtShell::emit_event(const std::string& label, const std::string& name, const nlohmann::json& payload) {
    // Never waits: events come from menu handlers, command threads and background work alike.
    QMetaObject::invokeMethod(
        this,
        [this, label, name, payload] {
            if (auto* w = find(label)) w->send_event(name, payload);
        },
        Qt::QueuedConnection);
}

std::optional<std::vector<Monitor>> QtShell::monitors() {
    // There is no watch until attach has run.
    if (!monitors_) return std::nullopt;
    return monitors_->monitors();
}

std::optional<PointF> QtShell::cursor_position() {
    const auto reading = platform::pointer_reading();
    return reading ? std::optional(reading->at) : std::nullopt;
}

std::optional<ForegroundWindow> QtShell::foreground_window() { return platform::foreground_window(); }

// Passes on the native ids of the character windows as plain integers; dialogs and menus are not
// in that list.
std::vector<Rect> QtShell::window_frames() {
    std::vector<std::uintptr_t> own;
    for (const auto& label : places_.labels())
        if (auto native = native_id(label)) own.push_back(std::uintptr_t(*native));
    return platform::enumerate_frames(own);
}

// Under Xwayland a program sees the windows of X clients but not those of native Wayland ones.
bool QtShell::sees_every_window() { return !platform::through_xwayland(); }

// An unknown label is no failure here, unlike in act: popup_menu_at then gets a null window.
// Without a point the place stays empty and the choice is left to popup_menu_at. A menu closed
// without a choice also returns success.
Status QtShell::popup_menu(const std::string& label, const Menu& menu, std::optional<PointI> at) {
    return on_main_thread([&]() -> Status {
        std::optional<QPoint> place;
        if (at) place = to_logical(at->x, at->y, screen_at_physical(at->x, at->y));
        std::optional<std::string> chosen = popup_menu_at(menu, find(label), place);
        // The choice arrives as a menu event of its own, after the popup has gone.
        if (chosen) QTimer::singleShot(0, this, [this, id = *chosen] { handle_menu_event(*host_, id); });
        return {};
    });
}

// done runs on the main thread with the chosen path, and is not called when the dialog is
// cancelled.
void QtShell::open_model_dialog(const std::optional<std::string>& folder,
                                std::function<void(std::optional<std::string>)> done) {
    const QString start = folder ? QString::fromStdString(*folder) : QDir::homePath();
    QMetaObject::invokeMethod(
        this,
        [this, start, done = std::move(done)] {
            auto* dialog = new QFileDialog(nullptr, QStringLiteral("VRM 모델 선택"), start);
            // show returns at once and nobody holds the dialog afterwards, so it deletes itself on
            // closing. Its destruction is also what removes it from dialogs_.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setNameFilter(QStringLiteral("VRM (*.vrm)"));
            QObject::connect(dialog, &QFileDialog::fileSelected, [done](const QString& file) {
                if (!file.isEmpty()) done(QDir::toNativeSeparators(file).toStdString());
            });
            show_above_characters(*dialog);
        },
        Qt::QueuedConnection);
}

namespace {
// A box that goes when closed. Texts can carry what a downloaded file or a release's notes say:
// never read them as markup. They can be selected and copied (an address, an error text).
// A message box is modal to the whole program unless told otherwise; the characters and their
// menus must go on working while one is up.
QMessageBox* new_box(QMessageBox::Icon icon, const QString& title, const QString& text) {
    auto* box = new QMessageBox(icon, title, text);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}
} // namespace

void QtShell::show_message(MessageKind kind, const std::string& title, const std::string& text) {
    QMetaObject::invokeMethod(
        this,
        [this, kind, title = QString::fromStdString(title), text = QString::fromStdString(text)] {
            // A kind other than Warning gets the information icon.
            auto* box =
                new_box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text);
            box->setStandardButtons(QMessageBox::Ok);
            show_above_characters(*box);
        },
        Qt::QueuedConnection);
}

void QtShell::ask_question(const std::string& title, const std::string& text, const std::string& confirm,
                           const std::string& cancel, std::function<void()> confirmed) {
    QMetaObject::invokeMethod(
        this,
        [this, title = QString::fromStdString(title), text = QString::fromStdString(text),
         confirm = QString::fromStdString(confirm), cancel = QString::fromStdString(cancel),
         confirmed = std::move(confirmed)] {
            auto* box = new_box(QMessageBox::Information, title, text);
            QPushButton* yes = box->addButton(confirm, QMessageBox::AcceptRole);
            QPushButton* no = box->addButton(cancel, QMessageBox::RejectRole);
            box->setDefaultButton(yes);
            box->setEscapeButton(no); // closing the box counts as "later"
            // Pressing Escape or closing the box reports the cancel button here, so the comparison
            // lets confirmed run for the accepting button alone.
            QObject::connect(box, &QMessageBox::buttonClicked, [yes, confirmed](QAbstractButton* pressed) {
                if (pressed == yes) confirmed();
            });
            show_above_characters(*box);
        },
        Qt::QueuedConnection);
}

std::optional<std::filesystem::path> QtShell::models_folder() { return models_folder_path(); }

Result<bool> QtShell::autostart_enabled() { return platform::autostart_is_on(platform::process_environment()); }

Status QtShell::set_autostart(bool on) {
    // A per-user install is started through its link, which an update moves to the new version.
    const std::filesystem::path program =
        launch_path(path_from_text(QCoreApplication::applicationFilePath().toStdString()));
    return platform::switch_autostart(on, program, platform::process_environment());
}

Status QtShell::create_tray_icon(const std::string& tooltip) {
    return on_main_thread([&]() -> Status {
        // A missing tray is reported but is no failure. The icon is still made and shown, and Qt
        // adds it by itself if a tray turns up later.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) diagnostic("알림 영역이 없어 트레이 아이콘 없이 시작합니다");
        tray_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/lumikin.png")), this);
        tray_->setObjectName(QStringLiteral("tray"));
        tray_->setToolTip(QString::fromStdString(tooltip));
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // A double click can follow a single click already reported, so answering it too would
            // open the menu a second time.
            if (reason != QSystemTrayIcon::DoubleClick) show_tray_menu(*host_);
        });
        tray_->show();
        return {};
    });
}

std::optional<Rect> QtShell::tray_icon_rect() {
    return on_main_thread([&]() -> std::optional<Rect> {
        // Empty where the tray keeps it to itself (a StatusNotifier host, or no tray at all).
        if (!tray_ || tray_->geometry().isEmpty()) return std::nullopt;
        const QRect icon = tray_->geometry();
        // The icon's centre picks the screen whose scale applies. If it lies on no screen the
        // lookup gives null, and the default scale is used.
        return to_physical(icon, QGuiApplication::screenAt(icon.center()));
    });
}

std::string QtShell::version() { return app_version(); }

// Queued, so it can be called from another thread or from within a handler, which still returns
// before the event loop ends.
void QtShell::exit_app(int code) {
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void QtShell::diagnostic(const std::string& text) {
    // Keeps the texts of two threads from mixing; the flush below gets each one out even if the
    // program ends right afterwards.
    std::lock_guard guard(diagnostics_lock_);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

std::filesystem::path QtShell::program_path() {
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdWString());
}

// In this process, so nothing it starts can outlive the program.
Status QtShell::unpack_archive(const std::filesystem::path& tar_gz, const std::filesystem::path& into) {
    return unpack_tar_gz(tar_gz, into);
}

Status QtShell::hand_over_to(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    return on_main_thread([&]() -> Status {
        QStringList args;
        for (const auto& a : arguments) args << QString::fromStdString(a);
        // The new program must find no instance to hand its start to.
        if (guard_) guard_->release();
        // Started detached so that it outlives this process. If the start fails this program goes
        // on, so it claims the guard again before it reports the failure.
        if (!QProcess::startDetached(QString::fromStdWString(program.wstring()), args)) {
            if (guard_) guard_->claim();
            return Status::failure("새 버전을 시작할 수 없습니다: " + program.string());
        }
        // This just tells the event loop to stop, so the success below still returns to the
        // caller.
        QCoreApplication::exit(0);
        return {};
    });
}

} // namespace lumikin
