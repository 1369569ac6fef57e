/*
 * Checks what a served index page carries: a completed page opens its head with a
 * Content-Security-Policy meta tag that lists the inline import map by its SHA-256 hash and the
 * style by a nonce, and the nonce placeholder is filled in. A second test covers the nonces
 * themselves.
 */
#include "page_document.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace lumikin {
namespace {

const QByteArray MAP = R"({"imports": {"three": "./vendor/three/three.module.js"}})";
const QByteArray PAGE = "<!doctype html><html><head><style nonce=\"{{STYLE_NONCE}}\">p{}</style>"
                        "<script type=\"importmap\">" +
                        MAP + "</script></head><body></body></html>";

TEST(IndexDocument, PolicyAdmitsTheImportMapByHashAndTheStyleByNonce) {
    const QByteArray served = complete_index_html(PAGE, "n0nce");
    // The hash has to cover exactly the bytes between the script tags, so MAP goes into PAGE
    // unchanged; one extra space there would give another hash.
    const QByteArray hash = QCryptographicHash::hash(MAP, QCryptographicHash::Sha256).toBase64();
    const QByteArray policy = "default-src 'self'; script-src 'self' 'sha256-" + hash +
                              "'; style-src 'self' 'unsafe-inline' 'nonce-n0nce'; img-src 'self' blob: data:; "
                              "connect-src 'self' ipc: blob: data:";
    EXPECT_TRUE(served.startsWith("<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" content=\"" +
                                  policy + "\">"));
    EXPECT_TRUE(served.contains("<style nonce=\"n0nce\">"));
    EXPECT_FALSE(served.contains("{{STYLE_NONCE}}"));
}

TEST(IndexDocument, EveryLoadGetsAFreshNonce) {
    const QByteArray a = fresh_nonce(), b = fresh_nonce();
    EXPECT_NE(a, b);
    EXPECT_EQ(QByteArray::fromBase64(a).size(), 16);
}

} // namespace
} // namespace lumikin
