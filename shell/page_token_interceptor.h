#pragma once
// Adds the window's token to every request its page (and the page's dedicated workers) make to
// the app origin. A header the page set under the same name is overwritten.
#include <QWebEngineUrlRequestInterceptor>

namespace lumikin {

class PageTokenInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PageTokenInterceptor(QByteArray token, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const QByteArray token_;
};

} // namespace lumikin
