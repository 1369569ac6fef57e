/*
 * Checks that version texts are parsed strictly and ordered by semantic-version precedence. One
 * table holds pairs that must parse and are then compared in both directions; the other holds
 * texts that parse_version must refuse with an error quoting the input.
 */
#include "character/updater/semver.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

struct Ordering {
    const char *a, *b;
    int expected; // sign of compare(a, b)
};

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not its size.
int sign(int v) { return (v > 0) - (v < 0); }

class VersionOrder : public ::testing::TestWithParam<Ordering> {};

// Comparing in both directions catches an order that is right one way round but not antisymmetric;
// for equal versions both results must be 0.
TEST_P(VersionOrder, ComparesBothWays) {
    const auto a = parse_version(GetParam().a);
    const auto b = parse_version(GetParam().b);
    ASSERT_TRUE(a.ok()) << GetParam().a;
    ASSERT_TRUE(b.ok()) << GetParam().b;
    EXPECT_EQ(sign(compare_versions(a.value(), b.value())), GetParam().expected);
    EXPECT_EQ(sign(compare_versions(b.value(), a.value())), -GetParam().expected);
}

// The first differing part decides before the number of parts does: beta beats alpha.1 although it
// has fewer parts.
INSTANTIATE_TEST_SUITE_P(Semver, VersionOrder,
                         ::testing::Values(Ordering{"1.2.10", "1.2.9", 1}, // numbers, not text
                                           Ordering{"1.10.0", "1.9.9", 1}, Ordering{"2.0.0", "1.99.99", 1},
                                           Ordering{"1.0.0", "1.0.0-rc.1", 1}, // a release beats its pre-release
                                           Ordering{"1.0.0-rc.2", "1.0.0-rc.1", 1},
                                           Ordering{"1.0.0-rc.10", "1.0.0-rc.9", 1},
                                           Ordering{"1.0.0-beta", "1.0.0-alpha.1", 1},
                                           Ordering{"1.0.0-alpha.1", "1.0.0-alpha", 1},      // more parts win
                                           Ordering{"1.0.0-alpha.beta", "1.0.0-alpha.1", 1}, // words beat numbers
                                           Ordering{"1.2.3", "1.2.3", 0},
                                           Ordering{"1.2.3+build.5", "1.2.3", 0}, // build metadata never counts
                                           Ordering{"1.0.0-rc.1+a", "1.0.0-rc.1+b", 0}));

class MalformedVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedVersion, IsRefused) {
    const auto v = parse_version(GetParam());
    ASSERT_FALSE(v.ok());
    EXPECT_NE(v.error().find(GetParam()), std::string::npos) << v.error();
}

// Leading zeros are refused in the three main numbers and in a numeric pre-release part such as
// "-01". The last text has a first number of 20 digits, more than 64 bits can hold, so it must be
// refused and not wrap around.
INSTANTIATE_TEST_SUITE_P(Semver, MalformedVersion,
                         ::testing::Values("", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.x", "1.2.3-",
                                           "1.2.3-rc..1", "1.2.3-01", "1.2.3+", "1.2.3-rc_1", " 1.2.3", "1.2.3/../x",
                                           "99999999999999999999.0.0"));

} // namespace
} // namespace lumikin
