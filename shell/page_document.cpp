/*
 * Makes the served page by hashing its inline import map, writing a policy around that hash and
 * the caller's nonce, and filling the nonce into the page.
 */
#include "page_document.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace lumikin {
namespace {

const QByteArray NONCE_PLACEHOLDER = "{{STYLE_NONCE}}";
const QByteArray IMPORT_MAP_OPEN = "<script type=\"importmap\">";

QByteArray import_map_hash(const QByteArray& html) {
    int start = html.indexOf(IMPORT_MAP_OPEN);
    if (start < 0) return {};
    start += IMPORT_MAP_OPEN.size();
    int end = html.indexOf("</script>", start);
    if (end < 0) return {};
    // The browser hashes the text between the tags exactly, whitespace included, so nothing may be
    // trimmed here.
    return QCryptographicHash::hash(html.mid(start, end - start), QCryptographicHash::Sha256).toBase64();
}

} // namespace

QByteArray fresh_nonce() {
    QByteArray bytes(16, Qt::Uninitialized);
    // Filled as 32-bit words: 16 bytes / 4 = 4 words, which Base64 turns into 24 characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64();
}

QByteArray complete_index_html(const QByteArray& html, const QByteArray& nonce) {
    QByteArray script_src = "'self'";
    // Without an import map script-src stays at 'self'.
    if (QByteArray hash = import_map_hash(html); !hash.isEmpty()) script_src += " 'sha256-" + hash + "'";
    const QByteArray policy = "default-src 'self'; script-src " + script_src +
                              "; style-src 'self' 'unsafe-inline' 'nonce-" + nonce +
                              "'; img-src 'self' blob: data:; connect-src 'self' ipc: blob: data:";
    QByteArray out = html;
    out.replace(NONCE_PLACEHOLDER, nonce);
    // The policy must come before the import map and the style block it governs.
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">";
    int head = out.indexOf("<head>");
    // The 6 steps over the opening head tag.
    if (head >= 0) out.insert(head + 6, meta);
    else out.prepend(meta);
    return out;
}

} // namespace lumikin
