#include "character_window.h"

#include "app_scheme.h"
#include "character/models/model_info.h"
#include "desktop_session.h"
#include "doors/menu/character_menu.h"
#include "ground/state/fenn_runtime.h"
#include "placement/dragging/dragging.h"
#include "page_profile.h"
#include "picture_cut.h"
#include "stress_switches.h"
#include "window_shape.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QScreen>
#include <QWindow>

#include <cstdio>

namespace lumikin {

GuardedPage::GuardedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) { return is_app_origin(url); }

void GuardedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source) {
    // The end-to-end tests read the page's console; users never see it.
    static const bool show = qEnvironmentVariableIsSet("LUMIKIN_PAGE_CONSOLE");
    if (!show) return;
    static const char* names[] = {"info", "warning", "error"};
    std::fprintf(stderr, "page %s: %s (%s:%d)\n", names[int(level)], qPrintable(message), qPrintable(source), line);
}

namespace {

Qt::WindowFlags character_window_flags() {
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::NoDropShadowWindowHint;
    if (platform::character_windows_bypass_window_manager()) flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}

} // namespace

std::string CharacterWindow::spoken_name() const {
    // Before its page asked for a model the character shows the built-in one.
    return model_name(model_path_of(host_.state, label_).value_or(BUILTIN_MODEL));
}

CharacterWindow::CharacterWindow(Host& host, const std::string& label, QSize logical_size, PageProfile& profile)
    : QWidget(nullptr, character_window_flags()), host_(host), label_(label), profile_(profile),
      view_(new QWebEngineView(this)), stand_in_(new QWidget(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lumikin"));
    setFixedSize(logical_size);
    // Unseen until revealed: a hidden window's page would not draw, a transparent one's does.
    if (!stress_switches().no_opacity) setWindowOpacity(0);

    auto* page = new GuardedPage(profile_.profile(), view_);
    profile_.bind(*page, label_);
    page->setBackgroundColor(Qt::transparent);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // All pages share one renderer process: when it goes, every character comes back on its own.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &CharacterWindow::page_lost);
    // A page loading afresh was sent nothing yet; whatever the old one left unheard is dropped.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        silence_.forget();
        follow_page_silence();
    });
    stand_in_->hide();
    stand_in_->installEventFilter(this);
    silence_check_.setInterval(PAGE_SILENCE_LIMIT / 4);
    connect(&silence_check_, &QTimer::timeout, this, &CharacterWindow::follow_page_silence);
    winId(); // a native window now, so it can be placed before it is shown
    picture_cut_ = new PictureCut(*this, *view_);
    connect(windowHandle(), &QWindow::screenChanged, this, &CharacterWindow::place_changed);
    load_page();
}

CharacterWindow::~CharacterWindow() {
    profile_.unbind(label_);
    view_->page()->disconnect(this);
    delete view_;
}

void CharacterWindow::load_page() {
    QUrl url = app_url(QStringLiteral("/index.html"));
    if (stress_switches().plain_read) url.setQuery(QStringLiteral("plainRead"));
    view_->page()->load(url);
}

void CharacterWindow::page_lost() {
    silence_.forget();
    follow_page_silence();
    // Until the page is back the view paints an opaque white rectangle: unseen meanwhile.
    setWindowOpacity(0);
    // One renderer draws every page, so one record of its losses serves every window.
    static RendererLosses losses;
    renderer_lost(host_, label_, losses, [this] { reload_lost_page(); });
}

void CharacterWindow::reload_lost_page() {
    auto* page = view_->page();
    connect(
        page, &QWebEnginePage::loadStarted, this,
        [page] {
            // The renderer started for the reload paints white unless told the background again, and
            // the same colour counts as no change: the other fully transparent one.
            const QColor now = page->backgroundColor();
            page->setBackgroundColor(now == QColor(0, 0, 0, 0) ? QColor(255, 255, 255, 0) : QColor(0, 0, 0, 0));
        },
        Qt::SingleShotConnection);
    connect(
        page, &QWebEnginePage::loadFinished, this, [this] { setWindowOpacity(revealed_ ? 1 : 0); },
        Qt::SingleShotConnection);
    load_page();
}

void CharacterWindow::reveal() {
    revealed_ = true;
    if (!stress_switches().no_opacity) setWindowOpacity(1);
    apply_click_through();
}

void CharacterWindow::send_event(const std::string& name, const nlohmann::json& payload) {
    const auto text = [](const nlohmann::json& v) {
        return QString::fromStdString(v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    };
    const std::uint64_t ticket = silence_.sent(host_.process.now());
    if (!silence_check_.isActive()) silence_check_.start();
    // The page answers the script once it has run it; until then it is not listening.
    view_->page()->runJavaScript(
        QStringLiteral("window.__lumikinEvent && window.__lumikinEvent(%1, %2);").arg(text(name), text(payload)),
        [window = QPointer(this), ticket](const QVariant&) {
            if (window) window->page_answered(ticket);
        });
}

void CharacterWindow::page_answered(std::uint64_t ticket) {
    silence_.answered(ticket);
    follow_page_silence();
}

void CharacterWindow::follow_page_silence() {
    if (!silence_.waiting()) silence_check_.stop();
    const bool silent = silence_.silent(host_.process.now());
    if (silent == silent_) return;
    silent_ = silent;
    stand_in_->setVisible(silent);
    if (silent) stand_in_->raise();
    apply_click_through();
}

void CharacterWindow::set_click_through(bool on) {
    click_through_ = on;
    apply_click_through();
}

void CharacterWindow::apply_click_through() {
    // An unseen character must never catch a click meant for what lies behind it.
    if (!platform::input_follows_picture()) {
        set_window_flag(Qt::WindowTransparentForInput, !revealed_ || (click_through_ && !silent_));
        return;
    }
    // Through XWayland the pointer is followed only over pixels that take input: those of the
    // character, whatever the page last asked; a silent page's window takes it everywhere.
    set_window_flag(Qt::WindowTransparentForInput, !revealed_);
    picture_cut_->take_input_on_picture(revealed_ && !silent_);
}

bool CharacterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stand_in_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // After this press has been handled: the menu waits in a loop of its own.
        QTimer::singleShot(0, this, [this] { (void)show_character_menu(host_, label_); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CharacterWindow::always_on_top() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void CharacterWindow::set_always_on_top(bool on) { set_window_flag(Qt::WindowStaysOnTopHint, on); }

// Changes the native window in place. QWidget::setWindowFlags would hide and recreate it,
// so the widget's copy of the flags is overridden to match instead, and a later show keeps them.
void CharacterWindow::set_window_flag(Qt::WindowType flag, bool on) {
    winId();
    const Qt::WindowFlags flags = on ? windowFlags() | flag : windowFlags() & ~flag;
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
    emit place_changed();
}

void CharacterWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit place_changed();
}

void CharacterWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stand_in_->setGeometry(rect());
    emit place_changed();
}

void CharacterWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) drop_drag_on_focus_loss(host_, label_);
    QWidget::changeEvent(event);
}

} // namespace lumikin
