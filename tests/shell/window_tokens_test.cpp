/*
 * Checks tokens that stand for window labels: issue gives a label its token, label_for turns a
 * token back into the label or into nothing, and revoke ends it. The random source is handed to
 * the constructor, so the tests fix the draws beforehand.
 */
#include "window_tokens.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

// Hands out 1, 2, 3, … in the last word (and hex letters in the first), so tokens are known in advance.
struct CountingRandom {
    std::uint32_t next = 0;
    // Without letters in the hex text, toUpper would change nothing and the upper-case case would
    // look up the valid token.
    std::array<std::uint32_t, 4> operator()() { return {0xabcdef01, 0, 0, ++next}; }
};

TEST(WindowTokens, OnlyAnIssuedTokenNamesItsWindow) {
    WindowTokens tokens(CountingRandom{});
    const QByteArray one = tokens.issue("fenn-1");
    const QByteArray two = tokens.issue("fenn-2");
    EXPECT_EQ(one.size(), 32); // 128 bits in hex
    EXPECT_NE(one, two);

    struct Case {
        const char* name;
        QByteArray token;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"fenn-1's token", one, "fenn-1"},
        {"fenn-2's token", two, "fenn-2"},
        {"missing", {}, std::nullopt},
        {"forged", QByteArray(32, '0'), std::nullopt},
        {"upper-case copy", one.toUpper(), std::nullopt},
        {"truncated", one.left(31), std::nullopt},
        {"with a label instead", "fenn-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens.label_for(c.token), c.label) << c.name;
}

TEST(WindowTokens, AReissuedOrRevokedTokenNoLongerCounts) {
    WindowTokens tokens(CountingRandom{});
    const QByteArray old = tokens.issue("fenn-1");
    const QByteArray fresh = tokens.issue("fenn-1");
    const QByteArray other = tokens.issue("fenn-2");
    // The second issue for the same label replaced the first token.
    EXPECT_EQ(tokens.label_for(old), std::nullopt);
    EXPECT_EQ(tokens.label_for(fresh), "fenn-1");
    tokens.revoke("fenn-1");
    EXPECT_EQ(tokens.label_for(fresh), std::nullopt);
    EXPECT_EQ(tokens.label_for(other), "fenn-2");
}

TEST(WindowTokens, ARepeatedRandomDrawNeverGivesTwoWindowsOneToken) {
    std::array<std::uint32_t, 4> draws[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 2}};
    int next = 0;
    // The second issue draws four 1s again, which fenn-1 already holds, so it has to draw once
    // more and gets the 2s. That is the last entry: a fourth draw would read past the array.
    WindowTokens tokens([&] { return draws[next++]; });
    const QByteArray one = tokens.issue("fenn-1");
    const QByteArray two = tokens.issue("fenn-2");
    EXPECT_NE(one, two);
    EXPECT_EQ(tokens.label_for(one), "fenn-1");
    EXPECT_EQ(tokens.label_for(two), "fenn-2");
}

} // namespace
} // namespace lumikin
