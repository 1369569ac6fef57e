#pragma once
// The application's own origin, lumikin://app: the page's files and the command channel.
#include <QString>
#include <QUrl>

namespace lumikin {

inline const QByteArray APP_SCHEME = "lumikin";
inline const QString APP_HOST = QStringLiteral("app");

void register_app_scheme(); // before the application object exists
QUrl app_url(const QString& path);
bool is_app_origin(const QUrl& url);

} // namespace lumikin
