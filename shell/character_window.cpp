#include "character_window.h"

#include "app_scheme.h"
#include "dragging/dragging.h"
#include "page_scheme_handler.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>

namespace lumikin {

GuardedPage::GuardedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    return is_app_origin(url);
}

void GuardedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source) {
    // The end-to-end tests read the page's console; users never see it.
    static const bool show = qEnvironmentVariableIsSet("LUMIKIN_PAGE_CONSOLE");
    if (!show) return;
    static const char* names[] = {"info", "warning", "error"};
    std::fprintf(stderr, "page %s: %s (%s:%d)\n", names[int(level)], qPrintable(message), qPrintable(source), line);
}

CharacterWindow::CharacterWindow(Host& host, const std::string& label, QSize logical_size, QThreadPool& commands)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::NoDropShadowWindowHint),
      host_(host), label_(label), profile_(new QWebEngineProfile(this)), view_(new QWebEngineView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lumikin"));
    setFixedSize(logical_size);

    profile_->installUrlSchemeHandler(APP_SCHEME, new PageSchemeHandler(host, label, commands, profile_));
    auto* page = new GuardedPage(profile_, view_);
    page->setBackgroundColor(Qt::transparent);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    page->load(app_url(QStringLiteral("/index.html")));
}

CharacterWindow::~CharacterWindow() {
    // The page must go before the profile it was made in.
    delete view_;
}

void CharacterWindow::send_event(const std::string& name, const nlohmann::json& payload) {
    const auto text = [](const nlohmann::json& v) {
        return QString::fromStdString(v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    };
    view_->page()->runJavaScript(QStringLiteral("window.__lumikinEvent && window.__lumikinEvent(%1, %2);")
                                     .arg(text(name), text(payload)));
}

void CharacterWindow::set_click_through(bool on) {
    if (!windowHandle()) winId();
    windowHandle()->setFlag(Qt::WindowTransparentForInput, on);
}

bool CharacterWindow::always_on_top() const {
    return (windowHandle() ? windowHandle()->flags() : windowFlags()).testFlag(Qt::WindowStaysOnTopHint);
}

void CharacterWindow::set_always_on_top(bool on) {
    if (!windowHandle()) winId();
    windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
}

void CharacterWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) drop_drag_on_focus_loss(host_, label_);
    QWidget::changeEvent(event);
}

} // namespace lumikin
