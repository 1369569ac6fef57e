#pragma once
// Which character window a request to the app origin came from. Every window's page carries
// a random 128-bit token of its own, added by the host to the page's requests where the page's
// script cannot read it; a request without a known token speaks for no window. Main thread only.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lumikin {

inline constexpr char WINDOW_TOKEN_HEADER[] = "X-Lumikin-Window";

class WindowTokens {
public:
    using Random = std::function<std::array<std::uint32_t, 4>()>;
    explicit WindowTokens(Random random);

    // A fresh token for the window; one issued before for it no longer counts.
    QByteArray issue(const std::string& label);
    void revoke(const std::string& label);
    std::optional<std::string> label_for(const QByteArray& token) const;

private:
    Random random_;
    std::map<QByteArray, std::string> labels_;
};

// 128 bits from the system's cryptographic source.
std::array<std::uint32_t, 4> system_random_128();

} // namespace lumikin
