#pragma once
// Serves one character window's page: its files, and the commands its page calls. Each
// window has its own profile and handler, so a command always acts for the window whose
// page sent it and no page can speak for another.
#include "host.h"

#include <QThreadPool>
#include <QWebEngineUrlSchemeHandler>

namespace lumikin {

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    PageSchemeHandler(Host& host, std::string label, QThreadPool& commands, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void serve_asset(QWebEngineUrlRequestJob* job, const QString& path);
    void run_command(QWebEngineUrlRequestJob* job, const QString& name);

    Host& host_;
    const std::string label_;
    QThreadPool& commands_;
};

} // namespace lumikin
