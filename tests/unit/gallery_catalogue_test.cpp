/*
 * Checks how the text of a gallery catalogue becomes a list of models, and how the base URL for
 * the gallery follows from the updater's endpoint. The catalogue tests pass JSON text to
 * parse_catalogue and look at the ids, sizes and names that come out. They separate two outcomes:
 * a file of the wrong shape fails as a whole, while an entry that only breaks a rule on its values
 * is left out and the rest stands.
 */
#include "character/gallery/catalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lumikin {
namespace {

// Builds a catalogue of `count` entries with the distinct ids m0, m1 and so on, so that a test can
// tell by id which entries were kept.
std::string entries(int count) {
    std::string body = "[";
    for (int i = 0; i < count; ++i)
        body += (i ? "," : "") + std::string(R"({"id":"m)") + std::to_string(i) + R"(","name":"n"})";
    return body + "]";
}

// Wrong types, missing fields, duplicate keys and negative or fractional sizes fail the whole
// file, even after good entries. A bad id, a blank or overlong name or a size above 209715200 (200
// × 1024 × 1024) only drops its entry, so `ok` stays true with fewer ids.
TEST(GalleryCatalogue, KeepsOnlyWellFormedEntriesAndRejectsMalformedFiles) {
    const std::string id40(40, 'a'), id41(41, 'a');
    const std::string name40(40, 'x');
    // Proves that the name limit counts characters: a limit of 40 bytes would drop this name.
    std::string name40_korean;
    for (int i = 0; i < 40; ++i) name40_korean += "가"; // 40 characters, 120 bytes
    struct Case {
        std::string name, body;
        bool ok;
        std::vector<std::string> ids;
        // Runs parallel to `ids`; an entry that gives no size is expected as 0.
        std::vector<uint64_t> sizes;
    };
    const Case cases[] = {
        {"object form with and without size",
         R"([{"id":"rin","name":"린","size":5},{"id":"sol","name":"솔"}])",
         true,
         {"rin", "sol"},
         {5, 0}},
        {"array form with and without size", R"([["rin","린",5],["sol","솔"]])", true, {"rin", "sol"}, {5, 0}},
        {"other keys are ignored", R"([{"id":"rin","name":"린","extra":{"a":1}}])", true, {"rin"}, {0}},
        {"upper-case id dropped", R"([{"id":"Rin","name":"n"}])", true, {}, {}},
        {"empty id dropped", R"([{"id":"","name":"n"}])", true, {}, {}},
        {"id of 40 kept, of 41 dropped",
         R"([{"id":")" + id40 + R"(","name":"n"},{"id":")" + id41 + R"(","name":"n"}])",
         true,
         {id40},
         {0}},
        {"digits and hyphens kept, other marks dropped",
         R"([{"id":"a-1","name":"n"},{"id":"a_1","name":"n"},{"id":"../x","name":"n"}])",
         true,
         {"a-1"},
         {0}},
        {"spaces-only name dropped", R"([{"id":"a","name":"   "},{"id":"b","name":"\u3000\t"}])", true, {}, {}},
        {"name of 40 characters kept, of 41 dropped",
         R"([{"id":"a","name":")" + name40 + R"("},{"id":"b","name":")" + name40 + R"(x"},{"id":"c","name":")" +
             name40_korean + R"("}])",
         true,
         {"a", "c"},
         {0, 0}},
        {"size at 200 MiB kept, one more dropped",
         R"([{"id":"a","name":"n","size":209715200},{"id":"b","name":"n","size":209715201}])",
         true,
         {"a"},
         {209715200}},
        {"an empty array", "[]", true, {}, {}},
        {"duplicate key", R"([{"id":"a","name":"n","id":"b"}])", false, {}, {}},
        {"duplicate key in an ignored value", R"([{"id":"a","name":"n","x":{"k":1,"k":2}}])", false, {}, {}},
        {"same key in sibling entries is fine",
         R"([{"id":"a","name":"n"},{"id":"b","name":"n"}])",
         true,
         {"a", "b"},
         {0, 0}},
        {"top level an object", R"({"id":"a","name":"n"})", false, {}, {}},
        {"missing name", R"([{"id":"a"}])", false, {}, {}},
        {"missing id", R"([{"name":"n"}])", false, {}, {}},
        {"id not a string", R"([{"id":1,"name":"n"}])", false, {}, {}},
        {"negative size", R"([{"id":"a","name":"n","size":-1}])", false, {}, {}},
        {"fractional size", R"([{"id":"a","name":"n","size":1.5}])", false, {}, {}},
        {"array of one", R"([["a"]])", false, {}, {}},
        {"array of four", R"([["a","n",1,2]])", false, {}, {}},
        {"element neither object nor array", R"(["a"])", false, {}, {}},
        {"a bad entry after good ones", R"([{"id":"a","name":"n"},{"id":"b"}])", false, {}, {}},
        {"syntax error", R"([{"id":"a","name":"n"})", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_catalogue(c.body);
        // An ASSERT ends the whole test at the first wrong outcome, because value() below needs a
        // parse that succeeded. The error is read only when there is one.
        ASSERT_EQ(parsed.ok(), c.ok) << (parsed.ok() ? "" : parsed.error());
        if (!c.ok) continue;
        std::vector<std::string> ids;
        std::vector<uint64_t> sizes;
        for (const GalleryModel& m : parsed.value()) {
            ids.push_back(m.id);
            sizes.push_back(m.size);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(GalleryCatalogue, KeepsTheFirstHundredEntriesAndTheUntrimmedName) {
    // 150 entries exceed the limit, so m0 to m99 stay and the rest are cut without failing the
    // parse.
    const auto parsed = parse_catalogue(entries(150));
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.value().size(), MAX_GALLERY_MODELS);
    EXPECT_EQ(parsed.value().front().id, "m0");
    EXPECT_EQ(parsed.value().back().id, "m99");
    // A name must hold more than blanks, but the blanks around it are kept as written.
    EXPECT_EQ(parse_catalogue(R"([{"id":"a","name":" 린 "}])").value().at(0).name, " 린 ");
}

// An id names one file: it is listed once, under its first entry's name.
TEST(GalleryCatalogue, OfTwoEntriesWithOneIdTheFirstStands) {
    const auto parsed = parse_catalogue(R"([["a","첫째"],["a","둘째"]])");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    ASSERT_EQ(parsed.value().size(), 1u);
    EXPECT_EQ(parsed.value()[0].name, "첫째");
}

// Before the blank and length rules: controls become spaces, invisible fillers go, joiners stay.
TEST(GalleryCatalogue, NamesShowNoControlsAndNoInvisibleFillers) {
    struct Case {
        const char* what;
        std::string json_name; // as the catalogue writes it
        // Also in JSON notation; empty when the entry must be dropped.
        std::optional<std::string> kept;
    };
    const std::string name40(40, 'x');
    const Case cases[] = {
        {"NUL, BEL, tab, line feed, DEL", R"(a\u0000b\u0007c\td\ne\u007ff)", "a b c d e f"},
        {"C1 controls", R"(a\u0085b\u009bc)", "a b c"},
        {"zero-width space, word joiner, byte order mark", R"(a\u200bb\u2060c\ufeffd)", "abcd"},
        {"joiners stay", R"(👩\u200d💻\u200c)", R"(👩\u200d💻\u200c)"},
        {"only controls: blank, dropped", R"(\u0007\n)", std::nullopt},
        {"only fillers: empty, dropped", R"(\u200b\ufeff)", std::nullopt},
        {"fillers do not count towards the length", name40 + R"(\u200b)", name40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parse_catalogue(R"([{"id":"a","name":")" + c.json_name + R"("}])");
        ASSERT_TRUE(parsed);
        // A dropped name leaves a successful parse with an empty list, not an error.
        ASSERT_EQ(parsed.value().size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(parsed.value()[0].name, nlohmann::json::parse('"' + *c.kept + '"').get<std::string>());
        }
    }
}

TEST(GalleryCatalogue, TheBaseIsTheManifestFolderWhenThatIsAnHttpsUrl) {
    struct Case {
        std::string endpoint, base;
    };
    for (const Case& c : {Case{"https://example.com/lumikin/latest.json", "https://example.com/lumikin/"},
                          Case{"https://localhost:4443/latest.json", "https://localhost:4443/"},
                          Case{"http://example.com/latest.json", DEFAULT_GALLERY_BASE_URL},
                          Case{"https://latest.json", DEFAULT_GALLERY_BASE_URL}, // would name no server
                          Case{"latest.json", DEFAULT_GALLERY_BASE_URL}, Case{"", DEFAULT_GALLERY_BASE_URL}}) {
        EXPECT_EQ(gallery_base_url(c.endpoint), c.base) << c.endpoint;
    }
}

} // namespace
} // namespace lumikin
