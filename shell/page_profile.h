#pragma once
// The one webview profile all character pages share, with the one handler of the app origin.
// Sharing it lets every page live in one renderer process; the window tokens keep each page's
// commands bound to its own window.
#include "main/host.h"
#include "window_tokens.h"

#include <QObject>

class QThreadPool;
class QWebEnginePage;
class QWebEngineProfile;

namespace lumikin {

class PageProfile : public QObject {
    Q_OBJECT
public:
    PageProfile(Host& host, QThreadPool& commands, QObject* parent);

    QWebEngineProfile* profile() const { return profile_; }
    // Ties the page to the window: its requests carry the window's fresh token from now on.
    void bind(QWebEnginePage& page, const std::string& label);
    void unbind(const std::string& label) { tokens_.revoke(label); }

private:
    WindowTokens tokens_;
    QWebEngineProfile* profile_;
};

} // namespace lumikin
