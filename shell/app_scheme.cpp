#include "app_scheme.h"

#include <QWebEngineUrlScheme>

namespace lumikin {

void register_app_scheme() {
    QWebEngineUrlScheme scheme(APP_SCHEME);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl app_url(const QString& path) {
    QUrl url;
    url.setScheme(QString::fromLatin1(APP_SCHEME));
    url.setHost(APP_HOST);
    url.setPath(path);
    return url;
}

bool is_app_origin(const QUrl& url) { return url.scheme() == QLatin1String(APP_SCHEME) && url.host() == APP_HOST; }

} // namespace lumikin
