/*
 * Checks that an update manifest in JSON parses into its version, notes, date and per-platform
 * packages, and that malformed ones come back as a failure result. Good input is compared field by
 * field; bad input is one parameterized test that looks only at ok().
 */
#include "character/updater/manifest.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

TEST(Manifest, ReadsEveryField) {
    const auto m = parse_manifest(R"({"version": "1.3.0", "notes": "고침", "pub_date": "2026-12-01T00:00:00Z",
        "platforms": {"linux-x86_64": {"url": "https://example.test/a.tar.gz", "signature": "c2ln"},
                      "windows-x86_64": {"url": "https://example.test/a.msi", "signature": "d2lu"}}})");
    // A failed parse ends the test here and prints its error, so the lines below read value() only
    // after a success.
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m.value().version, "1.3.0");
    EXPECT_EQ(m.value().notes, "고침");
    EXPECT_EQ(m.value().pub_date, "2026-12-01T00:00:00Z");
    ASSERT_EQ(m.value().platforms.size(), 2u);
    EXPECT_EQ(m.value().platforms.at("linux-x86_64").url, "https://example.test/a.tar.gz");
    EXPECT_EQ(m.value().platforms.at("windows-x86_64").signature, "d2lu");
}

TEST(Manifest, NotesAndDateMayBeMissingOrNull) {
    // Notes are null and the date is absent; both read back as empty text. An empty platforms
    // object is accepted.
    const auto m = parse_manifest(R"({"version": "1.3.0", "notes": null, "platforms": {}})");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m.value().notes, "");
    EXPECT_EQ(m.value().pub_date, "");
}

class BadManifest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadManifest, IsAFailure) { EXPECT_FALSE(parse_manifest(GetParam()).ok()); }

// After three texts that are no JSON object come a missing or numeric version, missing platforms
// or an array in their place, a package without a signature, a package that is a bare string, and
// two URLs that are not https.
INSTANTIATE_TEST_SUITE_P(
    Manifest, BadManifest,
    ::testing::Values(
        "", "not json", "[]", R"({"platforms": {}})", R"({"version": 130, "platforms": {}})", R"({"version": "1.3.0"})",
        R"({"version": "1.3.0", "platforms": []})",
        R"({"version": "1.3.0", "platforms": {"linux-x86_64": {"url": "https://x/a"}}})",
        R"({"version": "1.3.0", "platforms": {"linux-x86_64": "https://x/a"}})",
        // a package must come over TLS like the manifest did
        R"({"version": "1.3.0", "platforms": {"linux-x86_64": {"url": "http://x/a", "signature": "s"}}})",
        R"({"version": "1.3.0", "platforms": {"linux-x86_64": {"url": "file:///etc/passwd", "signature": "s"}}})"));

} // namespace
} // namespace lumikin
