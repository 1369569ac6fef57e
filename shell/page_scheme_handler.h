#pragma once
// Serves the character pages of the app origin: their files, and the commands they call. A
// command acts for the window whose token its request carries; without a known token it is
// refused, so no page, worker or other document can speak for a window not its own.
#include "main/host.h"
#include "window_tokens.h"

#include <QThreadPool>
#include <QWebEngineUrlSchemeHandler>

namespace lumikin {

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    PageSchemeHandler(Host& host, const WindowTokens& tokens, QThreadPool& commands, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void serve_asset(QWebEngineUrlRequestJob* job, const QString& path);
    void run_command(QWebEngineUrlRequestJob* job, const std::string& label, const QString& name);

    Host& host_;
    const WindowTokens& tokens_;
    QThreadPool& commands_;
};

} // namespace lumikin
