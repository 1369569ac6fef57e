#pragma once
// Completes index.html as it is served: the content-security policy as a meta element,
// admitting the import map by its hash and the style block by a fresh nonce.
#include <QByteArray>

namespace lumikin {

QByteArray complete_index_html(const QByteArray& html, const QByteArray& nonce);
QByteArray fresh_nonce();

} // namespace lumikin
