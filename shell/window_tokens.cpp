/*
 * Keeps a map from random tokens to window labels, with at most one token per label because
 * issuing first revokes the old one. Requests are looked up by token; revoking has to scan the
 * values for the label.
 */
#include "window_tokens.h"

#include <QRandomGenerator>

#include <algorithm>

namespace lumikin {

WindowTokens::WindowTokens(Random random) : random_(std::move(random)) {}

QByteArray WindowTokens::issue(const std::string& label) {
    revoke(label);
    QByteArray token;
    do {
        const auto words = random_();
        // Four 32-bit words are 16 bytes, so a token is 32 hex digits, plain ASCII that fits a
        // header value.
        token = QByteArray(reinterpret_cast<const char*>(words.data()), int(sizeof words)).toHex();
    } while (labels_.count(token));
    labels_[token] = label;
    return token;
}

void WindowTokens::revoke(const std::string& label) {
    std::erase_if(labels_, [&](const auto& entry) { return entry.second == label; });
}

std::optional<std::string> WindowTokens::label_for(const QByteArray& token) const {
    const auto it = labels_.find(token);
    if (it == labels_.end()) return std::nullopt;
    return it->second;
}

std::array<std::uint32_t, 4> system_random_128() {
    std::array<std::uint32_t, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return words;
}

} // namespace lumikin
