#pragma once
// Looks up a page file in the executable's table and decompresses it, once per file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace lumikin {

std::optional<QByteArray> page_asset(const QString& path);
QByteArray mime_type_for(const QString& path);

} // namespace lumikin
