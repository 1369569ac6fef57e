#pragma once
// A character's window: frameless, transparent, always on top, no taskbar button, showing
// the page in the profile all characters share.
#include "main/host.h"
#include "placement/windows/page_silence.h"
#include "placement/windows/renderer_recovery.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace lumikin {

class PageProfile;
class PictureCut;

class GuardedPage : public QWebEnginePage {
    Q_OBJECT
public:
    GuardedPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};

class CharacterWindow : public QWidget {
    Q_OBJECT
public:
    CharacterWindow(Host& host, const std::string& label, QSize logical_size, PageProfile& profile);
    ~CharacterWindow() override;

    const std::string& label() const { return label_; }
    // What a screen reader calls the window: the name of the model it shows.
    std::string spoken_name() const;
    // Until then the window is fully transparent and lets every click through.
    void reveal();
    void send_event(const std::string& name, const nlohmann::json& payload);
    void set_click_through(bool on);
    bool always_on_top() const;
    void set_always_on_top(bool on);

signals:
    void place_changed(); // moved, resized, another screen, the on-top flag

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_window_flag(Qt::WindowType flag, bool on);
    void load_page();
    void page_lost();
    void page_answered(std::uint64_t ticket);
    // Takes clicks itself while the page is silent, passes them as the page said otherwise.
    void follow_page_silence();
    void apply_click_through();
    void reload_lost_page();

    Host& host_;
    const std::string label_;
    PageProfile& profile_;
    QWebEngineView* view_;
    PictureCut* picture_cut_ = nullptr;
    bool revealed_ = false;
    bool click_through_ = false; // as last asked; in effect once revealed, unless the page is silent
    PageSilence silence_;
    bool silent_ = false;
    QTimer silence_check_;
    // Over the page while it is silent: its right click opens the menu from the host.
    QWidget* stand_in_;
};

} // namespace lumikin
