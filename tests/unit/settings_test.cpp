/*
 * Checks the settings document from its text form to its file on disk. The first part covers text:
 * which documents load, which are discarded whole and with what reason, and what the writer
 * produces. The second part covers files: read_settings takes an ordinary file up to a size cap,
 * and save_settings either replaces the content completely or fails and leaves what was there.
 * parse_settings and load_settings turn a refusal into empty settings, so tests that need the
 * reason call read_settings_text or read_settings. The file tests share a fixture that gives each
 * one a temporary folder and restores permissions before deleting it.
 */
#include "ground/settings/settings.h"
#include "ground/settings/settings_read.h"
#include "temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <sys/stat.h>
#include <system_error>
#ifndef _WIN32
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// Wraps members in a document with the single window fenn-1; with no members it still yields a
// record, which loads as defaults.
std::string record(const std::string& members) { return R"({"fenns": {"fenn-1": {)" + members + "}}}"; }

Settings one(const std::string& label, FennConfig config) {
    Settings s;
    s.fenns[label] = std::move(config);
    return s;
}

// Starts from the defaults and applies the change, so an expected value names just the members
// that differ from them.
template <class Change>
FennConfig defaults_with(Change change) {
    FennConfig c;
    change(c);
    return c;
}

struct LoadCase {
    // Becomes part of the test's name in gtest, so it holds letters and digits only.
    const char* name;
    std::string text;
    Settings expected;
};

class Loads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loads, Document) { EXPECT_EQ(parse_settings(GetParam().text), GetParam().expected); }

// Members that are absent keep their defaults and unknown ones are skipped at any depth, even
// inside size. Whole-number members are tried at the ends of their 32-bit ranges. A null width
// leaves the default width while the height of 500 is taken; a null brightness drops its entry and
// b.vrm stays.
INSTANTIATE_TEST_SUITE_P(
    Settings, Loads,
    ::testing::Values(
        LoadCase{"OnlyWanderUnderFenn2", R"({"fenns": {"fenn-2": {"wander": true}}})",
                 one("fenn-2", defaults_with([](FennConfig& c) { c.wander = true; }))},
        LoadCase{"EmptyObject", "{}", {}},
        LoadCase{"WhitespaceAround", " \n\t" + record("") + "\r\n ", one("fenn-1", {})},
        // Editors on Windows write a byte-order mark before the document.
        LoadCase{"ByteOrderMarkFirst", "\xef\xbb\xbf" + record(""), one("fenn-1", {})},
        LoadCase{"UnknownMembersAtEveryLevel",
                 R"({"extra": [1, {"a": 2}], "fenns": {"fenn-1": {"mood": "happy",
                    "size": {"width": 300, "height": 400, "depth": 1}}}})",
                 one("fenn-1", defaults_with([](FennConfig& c) {
                         c.width = 300;
                         c.height = 400;
                     }))},
        LoadCase{
            "EveryMember", record(R"("modelPath": "C:\\m\\a.vrm", "position": [-2147483648, 2147483647],
                    "size": {"height": 384.5, "width": 1e2}, "opacity": 0.5, "hoverReveal": false,
                    "viewMode": "face", "idleActions": false, "wander": true,
                    "wanderMinutes": 4294967295, "wanderOnWindows": true)"),
            one("fenn-1", defaults_with([](FennConfig& c) {
                    c.model_path = "C:\\m\\a.vrm";
                    c.position = Position{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
                    c.width = 100;
                    c.height = 384.5;
                    c.opacity = 0.5;
                    c.hover_reveal = false;
                    c.view_mode = "face";
                    c.idle_actions = false;
                    c.wander = true;
                    c.wander_minutes = std::numeric_limits<uint32_t>::max();
                    c.wander_on_windows = true;
                }))},
        LoadCase{"NullModelPathAndPosition", record(R"("modelPath": null, "position": null, "wanderMinutes": 0)"),
                 one("fenn-1", defaults_with([](FennConfig& c) { c.wander_minutes = 0; }))},
        LoadCase{"AnyViewModeText", record(R"("viewMode": "sideways")"),
                 one("fenn-1", defaults_with([](FennConfig& c) { c.view_mode = "sideways"; }))},
        LoadCase{"Brightness", R"({"brightness": {"bundled://nimbi.vrm": 2, "/m/b.vrm": 0.25}})",
                 [] {
                     Settings s;
                     s.brightness = {{"bundled://nimbi.vrm", 2.0}, {"/m/b.vrm", 0.25}};
                     return s;
                 }()},
        // Non-finite numbers are saved as null; such a file must still load.
        LoadCase{"NullWhereANonFiniteNumberWasSaved",
                 R"({"fenns": {"fenn-1": {"size": {"width": null, "height": 500}, "opacity": null}},
                    "brightness": {"a.vrm": null, "b.vrm": 3}})",
                 [] {
                     Settings s = one("fenn-1", defaults_with([](FennConfig& c) { c.height = 500; }));
                     s.brightness = {{"b.vrm", 3.0}};
                     return s;
                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string text;
    // The same document without the fault, which loads: so the named fault alone rejects `text`.
    std::string twin;
};

// parse_settings answers a refused document with empty settings, which looks just like a document
// without records. These tests therefore add a valid record to each text and check that it is
// gone.
class RejectsWholeDocument : public ::testing::TestWithParam<MalformedCase> {};

// A record that loads on its own goes first into the first "fenns" object, so an empty result
// means the whole document was discarded.
std::string with_valid_record(std::string text) {
    const std::string valid_record = R"("fenn-9": {"wander": true})";
    const auto fenns_at = text.find(R"("fenns": {)");
    // A text without this exact spelling stays as it is. The rows written without the space after
    // the colon bring a record of their own, and the empty text has nowhere to put one.
    if (fenns_at != std::string::npos) {
        // The searched text is 10 characters long, so this is the place just behind the opening
        // brace.
        const size_t at = fenns_at + 10;
        // An empty object gets the record alone. In front of an existing member it needs a comma,
        // or the inserted text itself would make the document malformed.
        text.insert(at, text.compare(at, 1, "}") == 0 ? valid_record : valid_record + ", ");
    }
    return text;
}

TEST_P(RejectsWholeDocument, Malformed) {
    // The twin is checked first: if it did not load either, the rejection below would prove
    // nothing about the fault in the row's name.
    const std::string twin = with_valid_record(GetParam().twin);
    EXPECT_NE(parse_settings(twin), Settings{}) << "the twin does not load: " << twin;
    const std::string text = with_valid_record(GetParam().text);
    EXPECT_EQ(parse_settings(text), Settings{}) << text;
}

// Kept as a string because a zero byte inside a literal would end the text when the literal is
// converted to std::string.
const std::string NUL(1, '\0');

// Most numeric rows sit right at a limit: 4294967295 loads and 4294967296 does not. A whole number
// written as 5.0 is refused where an integer is wanted. 1e400 is too large for a double and is
// refused, while its twin 1e-400 is merely too small and loads. Repeated members are refused even
// inside a member the program does not know.
INSTANTIATE_TEST_SUITE_P(
    Settings, RejectsWholeDocument,
    ::testing::Values(
        MalformedCase{"SizeWithOnlyWidth", record(R"("size": {"width": 300})"),
                      record(R"("size": {"width": 300, "height": 400})")},
        MalformedCase{"SizeWidthAsText", record(R"("size": {"width": "300", "height": 400})"),
                      record(R"("size": {"width": 300, "height": 400})")},
        MalformedCase{"SizeNotAnObject", record(R"("size": [300, 400])"),
                      record(R"("size": {"width": 300, "height": 400})")},
        MalformedCase{"WanderMinutesNegative", record(R"("wanderMinutes": -1)"), record(R"("wanderMinutes": 1)")},
        MalformedCase{"WanderMinutesFloat", record(R"("wanderMinutes": 5.0)"), record(R"("wanderMinutes": 5)")},
        MalformedCase{"WanderMinutesAboveU32", record(R"("wanderMinutes": 4294967296)"),
                      record(R"("wanderMinutes": 4294967295)")},
        MalformedCase{"WanderMinutesText", record(R"("wanderMinutes": "5")"), record(R"("wanderMinutes": 5)")},
        MalformedCase{"PositionThreeElements", record(R"("position": [1, 2, 3])"), record(R"("position": [1, 2])")},
        MalformedCase{"PositionOneElement", record(R"("position": [1])"), record(R"("position": [1, 0])")},
        MalformedCase{"PositionAboveI32", record(R"("position": [2147483648, 0])"),
                      record(R"("position": [2147483647, 0])")},
        MalformedCase{"PositionBelowI32", record(R"("position": [0, -2147483649])"),
                      record(R"("position": [0, -2147483648])")},
        MalformedCase{"PositionFloat", record(R"("position": [1.0, 2])"), record(R"("position": [1, 2])")},
        MalformedCase{"PositionObject", record(R"("position": {"x": 1, "y": 2})"), record(R"("position": [1, 2])")},
        MalformedCase{"ModelPathNumber", record(R"("modelPath": 5)"), record(R"("modelPath": "5")")},
        MalformedCase{"OpacityText", record(R"("opacity": "1")"), record(R"("opacity": 1)")},
        MalformedCase{"HoverRevealNumber", record(R"("hoverReveal": 1)"), record(R"("hoverReveal": true)")},
        MalformedCase{"ViewModeNull", record(R"("viewMode": null)"), record(R"("viewMode": "face")")},
        MalformedCase{"WanderNull", record(R"("wander": null)"), record(R"("wander": false)")},
        MalformedCase{"RecordNotAnObject", R"({"fenns": {"fenn-1": 1}})", R"({"fenns": {"fenn-1": {}}})"},
        MalformedCase{"FennsNotAnObject", R"({"fenns": [], "x": {"fenns": {}}})",
                      R"({"fenns": {}, "x": {"fenns": []}})"},
        MalformedCase{"FennsNull", R"({"fenns": null, "x": {"fenns": {}}})", R"({"fenns": {}, "x": {"fenns": null}})"},
        MalformedCase{"BrightnessValueText", R"({"fenns": {}, "brightness": {"a.vrm": "2"}})",
                      R"({"fenns": {}, "brightness": {"a.vrm": 2}})"},
        MalformedCase{"BrightnessNotAnObject", R"({"fenns": {}, "brightness": [1]})",
                      R"({"fenns": {}, "brightness": {}})"},
        MalformedCase{"TopLevelArray", R"([{"fenns": {}}])", R"({"fenns": {}})"},
        MalformedCase{"DuplicateTopLevelMember", R"({"fenns": {}, "x": 1, "x": 2})",
                      R"({"fenns": {}, "x": 1, "y": 2})"},
        // The second copy holds a record, so keeping either copy would load something.
        MalformedCase{"DuplicateFenns", R"({"fenns": {}, "fenns": {"fenn-2": {}}})",
                      R"({"fenns": {}, "other": {"fenn-2": {}}})"},
        MalformedCase{"DuplicateLabel", R"({"fenns": {"fenn-1": {}, "fenn-1": {}}})",
                      R"({"fenns": {"fenn-1": {}, "fenn-2": {}}})"},
        MalformedCase{"DuplicateRecordMember", record(R"("wander": true, "wander": false)"),
                      record(R"("wander": true, "idleActions": false)")},
        MalformedCase{"DuplicateSizeMember", record(R"("size": {"width": 1, "width": 2, "height": 3})"),
                      record(R"("size": {"width": 1, "height": 3})")},
        MalformedCase{"DuplicateBrightnessEntry", R"({"fenns": {}, "brightness": {"a": 1, "a": 2}})",
                      R"({"fenns": {}, "brightness": {"a": 1, "b": 2}})"},
        MalformedCase{"DuplicateInsideUnknownMember", R"({"fenns": {}, "x": {"a": 1, "a": 1}})",
                      R"({"fenns": {}, "x": {"a": 1, "b": 1}})"},
        MalformedCase{"TrailingText", R"({"fenns": {}} x)", R"({"fenns": {}} )"},
        MalformedCase{"NulByteThenGarbage", R"({"fenns": {}})" + NUL + "garbage", R"({"fenns": {}})"},
        MalformedCase{"NulByteAfterARecord", R"({"fenns":{"fenn-2":{}}})" + NUL + "}}", R"({"fenns":{"fenn-2":{}}})"},
        MalformedCase{"NulByteAlone", R"({"fenns": {}})" + NUL, R"({"fenns": {}})"},
        MalformedCase{"ByteOrderMarkTwice", "\xef\xbb\xbf\xef\xbb\xbf" + record(""), "\xef\xbb\xbf" + record("")},
        MalformedCase{"TwoDocuments", R"({"fenns": {}} {})", R"({"fenns": {}})"},
        MalformedCase{"Truncated", R"({"fenns": {})", R"({"fenns": {}})"},
        MalformedCase{"Comment", R"({"fenns": {}} // saved)", R"({"fenns": {}})"},
        MalformedCase{"NumberOverflow", record(R"("opacity": 1e400)"), record(R"("opacity": 1e-400)")},
        MalformedCase{"InvalidUtf8Byte", record("\"modelPath\": \"\xff.vrm\""),
                      record("\"modelPath\": \"\xc3\xbf.vrm\"")},
        MalformedCase{"OverlongUtf8", record("\"modelPath\": \"\xc0\xaf.vrm\""), record("\"modelPath\": \"/.vrm\"")},
        MalformedCase{"LoneSurrogateEscape", record(R"("modelPath": "\ud800.vrm")"),
                      record(R"("modelPath": "\ud800\udc00.vrm")")},
        MalformedCase{"Empty", "", R"({"fenns": {}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A discarded document says where it went wrong, for the line that tells the user.
TEST(SettingsFormat, AMalformedDocumentNamesWhereAndWhatIsWrong) {
    // Members are named by their path from the top, and array positions are left out: the repeated
    // "a" inside the array x is "x.a". Syntax errors give a byte position counted from 1. The
    // truncated document is 12 bytes long and fails at byte 13, one past its end; the invalid byte
    // in modelPath is byte 37.
    const std::pair<std::string, std::string> cases[] = {
        {record(R"("opacity": "0.5")"), "fenns.fenn-1.opacity: 숫자여야 합니다"},
        {record(R"("size": {"width": 300})"), "fenns.fenn-1.size: 숫자 width와 height를 가진 객체여야 합니다"},
        {record(R"("wanderMinutes": -1)"), "fenns.fenn-1.wanderMinutes: 0 이상의 32비트 정수여야 합니다"},
        {record(R"("wander": true, "wander": false)"), "fenns.fenn-1.wander: 두 번 나옵니다"},
        {R"({"x": [{"a": 1, "a": 2}]})", "x.a: 두 번 나옵니다"},
        {R"({"fenns": {"fenn-1": 1}})", "fenns.fenn-1: 객체여야 합니다"},
        {R"({"brightness": {"a.vrm": "2"}})", "brightness.a.vrm: 숫자여야 합니다"},
        {"[]", "문서가 객체여야 합니다"},
        {R"({"fenns": {})", "JSON으로 읽을 수 없습니다 (13번째 바이트)"},
        {record("\"modelPath\": \"\xff.vrm\""), "JSON으로 읽을 수 없습니다 (37번째 바이트)"},
        {"{}" + NUL, "JSON으로 읽을 수 없습니다 (3번째 바이트)"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // read_settings_text keeps the reason that parse_settings would turn into empty settings.
        const Result<Settings> read = read_settings_text(text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), reason);
    }
}

// Compares the text byte for byte. Sizes and opacity keep a decimal point even for whole values,
// as in 384.0, and one third is written with as many digits as it takes to read the same double
// back.
TEST(SettingsFormat, WritesTheDocumentIndentedInTableOrder) {
    Settings s = one("fenn-1", defaults_with([](FennConfig& c) {
                         c.model_path = "C:\\모델\\\"a\".vrm";
                         c.position = Position{10, -20};
                         c.width = 300.5;
                         c.opacity = 1.0 / 3;
                         c.view_mode = "face";
                         c.wander_minutes = 12;
                     }));
    s.fenns["fenn-2"] = {};
    // JSON has no way to write NaN, so the value is written as null; on loading, a null brightness
    // is dropped.
    s.brightness["bundled://nimbi.vrm"] = std::nan("");
    EXPECT_EQ(serialize_settings(s), R"({
  "fenns": {
    "fenn-1": {
      "modelPath": "C:\\모델\\\"a\".vrm",
      "position": [
        10,
        -20
      ],
      "size": {
        "width": 300.5,
        "height": 384.0
      },
      "opacity": 0.3333333333333333,
      "hoverReveal": true,
      "viewMode": "face",
      "idleActions": true,
      "wander": false,
      "wanderMinutes": 12,
      "wanderOnWindows": false
    },
    "fenn-2": {
      "modelPath": null,
      "position": null,
      "size": {
        "width": 288.0,
        "height": 384.0
      },
      "opacity": 1.0,
      "hoverReveal": true,
      "viewMode": "full",
      "idleActions": true,
      "wander": false,
      "wanderMinutes": 5,
      "wanderOnWindows": false
    }
  },
  "brightness": {
    "bundled://nimbi.vrm": null
  }
})");
}

TEST(SettingsFormat, WritesEmptyObjectsOnOneLine) {
    // The text ends at the closing brace, without a newline.
    EXPECT_EQ(serialize_settings({}), "{\n  \"fenns\": {},\n  \"brightness\": {}\n}");
}

TEST(SettingsFormat, DropsUnknownMembersAtTheNextSave) {
    // The unknown member is skipped on reading, so it is not in the settings that are written
    // back, while the record around it stays.
    std::string text = serialize_settings(parse_settings(record(R"("mood": "happy")")));
    EXPECT_EQ(text.find("mood"), std::string::npos);
    EXPECT_NE(text.find("\"fenn-1\""), std::string::npos);
}

TEST(SettingsFormat, ReadsBackWhatItWrites) {
    Settings s;
    s.fenns["fenn-1"] = defaults_with([](FennConfig& c) {
        c.model_path = "/home/사용자/모델 \"1\"\t.vrm";
        c.position = Position{-1920, 1079};
        // The sum is not exactly 0.3 but 0.30000000000000004, so a writer that rounds to fewer
        // digits would fail here.
        c.width = 0.1 + 0.2;
        c.height = 1e-7;
        c.opacity = 0.85;
        c.hover_reveal = false;
        c.view_mode = "face";
        c.idle_actions = false;
        c.wander = true;
        c.wander_minutes = 0;
        c.wander_on_windows = true;
    });
    s.fenns["fenn-10"] = defaults_with([](FennConfig& c) {
        c.width = 123456789.125;
        c.height = -0.0;
    });
    s.fenns["fenn-2"] = {};
    // The smallest and the largest positive double: both must come back unchanged, neither rounded
    // to zero nor to infinity.
    s.brightness = {{"bundled://nimbi.vrm", 1.2}, {"/m/b.vrm", 5e-324}, {"/m/c.vrm", 1.7976931348623157e308}};
    EXPECT_EQ(parse_settings(serialize_settings(s)), s);
}

// Binary mode keeps the bytes as given; in text mode Windows would turn each newline into two
// characters and the comparisons would fail.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory is listed in no fixed order. The tests use it to show that a save
// leaves no temporary file behind.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own for each test, removed afterwards.
class SettingsFile : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may have taken write permission away, and then the entries could not be deleted.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        for (auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    static Settings sample() {
        return one("fenn-3", defaults_with([](FennConfig& c) { c.position = Position{5, 6}; }));
    }

    testing::TempDir dir;
    // Must stay below dir, from which it takes its path.
    const fs::path root = dir.path();
};

TEST_F(SettingsFile, MissingOrUnreadableFileLoadsEmpty) {
    EXPECT_EQ(load_settings(root / "nothing.json"), Settings{});
    EXPECT_EQ(load_settings(root), Settings{}); // a folder, not a file
}

// Whatever stands where config.json should be, the read ends at once: only an ordinary file
// up to the cap is read, anything else gives empty settings and a reason for the diagnostic line.
TEST_F(SettingsFile, OnlyAnOrdinaryFileUpToTheCapIsRead) {
    // A valid document, so where a row made from it is refused, the size is the reason and not the
    // content.
    const std::string document = serialize_settings(sample());
    struct Case {
        const char* name;
        // Puts whatever the row is about at the given path; the row for a missing file does
        // nothing.
        std::function<void(const fs::path&)> make;
        Settings settings;
        // No value for a missing file: a first start without settings is not something to report.
        std::optional<std::string> unreadable;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, {}, std::nullopt},
        {"an ordinary file", [&](const fs::path& p) { write_file(p, document); }, sample(), std::nullopt},
        {"exactly at the cap",
         [&](const fs::path& p) { write_file(p, document + std::string(SETTINGS_FILE_LIMIT - document.size(), ' ')); },
         sample(), std::nullopt},
        {"one byte over the cap",
         [&](const fs::path& p) {
             write_file(p, document + std::string(SETTINGS_FILE_LIMIT - document.size() + 1, ' '));
         },
         {},
         "파일이 너무 큽니다 (4 MiB 초과)"},
        {"a sparse file of 2 GiB",
         [&](const fs::path& p) {
             // The file starts with a valid document and is then stretched to 2 GiB, so it has to
             // be turned away by its size and not after reading it all.
             write_file(p, document);
             fs::resize_file(p, uint64_t(2) << 30);
         },
         {},
         "파일이 너무 큽니다 (4 MiB 초과)"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, {}, "일반 파일이 아닙니다"},
#ifndef _WIN32
        {"a pipe without a writer",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         {},
         "일반 파일이 아닙니다"},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, {}, "일반 파일이 아닙니다"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a folder named after it, so what one row creates cannot affect the next.
        const fs::path path = root / c.name / "config.json";
        fs::create_directories(path.parent_path());
        c.make(path);
        // Opening a pipe that has no writer would block, and a read from /dev/zero would not come
        // to an end. The test therefore hangs or runs out of memory if the kind of file is not
        // looked at first.
        const SettingsRead read = read_settings(path);
        EXPECT_EQ(read.settings, c.settings);
        EXPECT_EQ(read.unreadable, c.unreadable);
    }
}

TEST_F(SettingsFile, SaveCreatesTheFoldersAndLoadReadsItBack) {
    fs::path path = root / "a" / "com.lumikin.app" / "config.json";
    ASSERT_TRUE(save_settings(path, sample()));
    EXPECT_EQ(read_file(path), serialize_settings(sample()));
    EXPECT_EQ(load_settings(path), sample());
    // Whatever the save writes on the way must be gone once it has succeeded.
    EXPECT_EQ(names_in(path.parent_path()), std::vector<std::string>{"config.json"});
}

TEST_F(SettingsFile, SaveReplacesALongerFileWhole) {
    fs::path path = root / "config.json";
    // The old file is longer than the new text, so writing over it in place without shortening it
    // would leave old bytes at the end.
    write_file(path, std::string(10000, ' ') + "{}");
    ASSERT_TRUE(save_settings(path, {}));
    EXPECT_EQ(read_file(path), serialize_settings({}));
}

#ifndef _WIN32
// config.json kept elsewhere (a dotfiles repository) and linked in: the file it names is saved,
// the link stays a link and the file keeps its permission bits.
TEST_F(SettingsFile, SavesThroughALinkToTheFileItNames) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& app, const fs::path& real)> link; // answers config.json
    };
    const Case cases[] = {
        {"absolute",
         [](const fs::path& app, const fs::path& real) {
             fs::create_symlink(real, app / "config.json");
             return app / "config.json";
         }},
        {"relative",
         [](const fs::path& app, const fs::path&) {
             // A relative target counts from the folder of the link, not from the working
             // directory: "../dotfiles" starts at app.
             fs::create_symlink("../dotfiles/lumikin.json", app / "config.json");
             return app / "config.json";
         }},
        {"through a second link",
         [](const fs::path& app, const fs::path& real) {
             // Two steps have to be followed, config.json to middle.json to the real file.
             // Stopping after the first would replace middle.json and leave the real file with its
             // old text.
             fs::create_symlink(real, app / "middle.json");
             fs::create_symlink("middle.json", app / "config.json");
             return app / "config.json";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path app = root / c.name / "app", dotfiles = root / c.name / "dotfiles";
        fs::create_directories(app);
        fs::create_directories(dotfiles);
        const fs::path real = dotfiles / "lumikin.json";
        write_file(real, "{}");
        // Owner-only access differs from what a newly created file usually gets, so a save that
        // makes a new file without copying the bits is noticed.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path config = c.link(app, real);

        ASSERT_TRUE(save_settings(config, sample()));

        EXPECT_TRUE(fs::is_symlink(config));
        // Read through the real path, not the link, to show that the text went into the linked
        // file.
        EXPECT_EQ(read_file(real), serialize_settings(sample()));
        EXPECT_EQ(load_settings(config), sample());
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // Nothing temporary may stay in the folder of the linked file either.
        EXPECT_EQ(names_in(dotfiles), std::vector<std::string>{"lumikin.json"});
    }
}

TEST_F(SettingsFile, ALinkToAFileNotYetThereCreatesIt) {
    fs::create_directories(root / "dotfiles");
    // The link dangles until the save. A check for existence follows links and would report
    // nothing there, so the target has to be found from the link itself.
    fs::create_symlink(root / "dotfiles" / "lumikin.json", root / "config.json");
    ASSERT_TRUE(save_settings(root / "config.json", sample()));
    EXPECT_TRUE(fs::is_symlink(root / "config.json"));
    EXPECT_EQ(read_file(root / "dotfiles" / "lumikin.json"), serialize_settings(sample()));
}

// A save writes only where an ordinary file is or none is: whatever else config.json is or links
// to stays as it was, and the settings stay in memory.
TEST_F(SettingsFile, ASaveIntoAnythingButAFileIsRefusedAndChangesNothing) {
    const std::string not_a_file = "설정을 저장할 수 없습니다: 일반 파일이 아닙니다";
    struct Case {
        const char* name;
        std::function<bool(const fs::path& target)> make; // false: cannot be made here
        // Decides where the object is made: at config.json itself, or in a second folder with
        // config.json pointing to it.
        bool linked;                                      // config.json links to the target
        std::string error;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, false, not_a_file},
        {"a link to a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, true, not_a_file},
        // The node of /dev/zero, made by the test: only the superuser may.
        {"a link to a device node",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; }, true, not_a_file},
        {"a link to a folder", [](const fs::path& p) { return fs::create_directory(p); }, true,
         "설정을 저장할 수 없습니다: " + std::generic_category().message(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path app = root / c.name / "app", elsewhere = root / c.name / "elsewhere";
        fs::create_directories(app);
        fs::create_directories(elsewhere);
        const fs::path config = app / "config.json", target = c.linked ? elsewhere / "lumikin.json" : config;
        if (!c.make(target)) {
            // errno still holds the reason of the call that just failed, so it is printed before
            // anything else can change it. The row is passed over, not failed, because making a
            // device node needs rights an ordinary user lacks.
            std::printf("[ SKIPPED ] %s: %s\n", c.name, std::generic_category().message(errno).c_str());
            continue;
        }
        if (c.linked) fs::create_symlink(target, config);
        // Taken without following links, so the comparison after the save is about the target
        // itself.
        const fs::file_type before = fs::symlink_status(target).type();

        // Replacing by rename would succeed on a pipe and put an ordinary file in its place, so
        // the refusal must come from looking at the target beforehand.
        const Status saved = save_settings(config, sample());

        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), c.error);
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_EQ(fs::is_symlink(config), c.linked);
        // Both folders are checked because a leftover could lie beside the link or beside its
        // target.
        EXPECT_EQ(names_in(app), std::vector<std::string>{"config.json"});
        EXPECT_EQ(names_in(elsewhere),
                  c.linked ? std::vector<std::string>{"lumikin.json"} : std::vector<std::string>{});
    }
}

// Each link names the other, so following them does not end; the system's ELOOP text must come
// back and both links must remain.
TEST_F(SettingsFile, ALoopOfLinksFailsAndChangesNothing) {
    fs::create_symlink("b.json", root / "a.json");
    fs::create_symlink("a.json", root / "b.json");
    const Status saved = save_settings(root / "a.json", sample());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "설정을 저장할 수 없습니다: " + std::generic_category().message(ELOOP));
    EXPECT_EQ(names_in(root), (std::vector<std::string>{"a.json", "b.json"}));
    fs::remove(root / "a.json"); // the folder clean-up cannot look through a loop
    fs::remove(root / "b.json");
}

TEST_F(SettingsFile, APlainFileKeepsItsPermissionBits) {
    const fs::path path = root / "config.json";
    write_file(path, "{}");
    // The group's read bit is part of the check, so keeping the owner's bits alone is not enough.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(save_settings(path, sample()));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Ignores the file-size signal and restores the size limit when done.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with EFBIG, which the save can then report.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Just the soft limit is lowered. The hard limit stays, since a process without privileges
        // could not raise it again afterwards.
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back first and the signal handling second, so there is no moment in which the
    // limit applies and the signal could end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int);
};

// Stands in for a full disk: the write stops part way through.
TEST_F(SettingsFile, AWriteThatStopsPartWayLeavesTheOldFile) {
    fs::path path = root / "config.json";
    std::string old_text = serialize_settings(sample());
    write_file(path, old_text);
    // Declared outside the block because the limit covers the whole process and is to be lifted
    // before the checks read files or print.
    Status saved;
    {
        // Half the old length is less than the new text, which has one more record, so the write
        // has to stop before its end.
        FileSizeLimit limit(old_text.size() / 2);
        Settings bigger = sample();
        bigger.fenns["fenn-4"] = {};
        saved = save_settings(path, bigger);
    }
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "설정을 저장할 수 없습니다: " + std::generic_category().message(EFBIG));
    // The old text is intact because the failed write did not go into config.json itself; writing
    // in place would have cut it short.
    EXPECT_EQ(read_file(path), old_text);
    EXPECT_EQ(names_in(root), std::vector<std::string>{"config.json"});
}
#endif

struct SaveFailure {
    const char* name;
    // Brings about the failure after the folder and its config.json have been made, so a row
    // changes just what it is about.
    std::function<void(const fs::path& folder)> arrange; // the folder holds config.json
    std::string expected_error;
    // Set for rows that rely on folder permissions. Such a row is skipped on Windows and run in a
    // child process for the superuser.
    bool needs_folder_permissions = false;
};

// gtest finds this by argument type and prints the name in place of the raw bytes of the struct.
void PrintTo(const SaveFailure& failure, std::ostream* out) { *out << failure.name; }

// Folder permissions stop writes only on POSIX systems, and not for the superuser.
bool folder_permissions_bind() {
#ifdef _WIN32
    return false;
#else
    // The effective user decides, since that is the one the system checks file access against.
    return ::geteuid() != 0;
#endif
}

// The superuser writes through folder permissions, so the save then runs in a child process
// that has become nobody; the child reports on its error stream and ends with 0 once it failed.
void expect_unprivileged_save_fails(const fs::path& file, const Settings& settings, const std::string& error) {
#ifdef _WIN32
    (void)file, (void)settings, (void)error;
#else
    // The group is given up before the user, because once the user has changed the process may no
    // longer change its group. Exit code 2 means the change of user failed, 1 that the save
    // wrongly succeeded, 0 that it failed as wanted. _Exit skips destructors and exit handlers in
    // the child. The brackets around the text make the substring match cover the whole error.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
            const Status saved = save_settings(file, settings);
            std::fprintf(stderr, "[%s]", saved ? "saved" : saved.error().c_str());
            std::_Exit(saved ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), ::testing::HasSubstr("[" + error + "]"));
#endif
}

// Joins the fixture's folder and clean-up with a parameter, since SettingsFile itself takes none.
class SaveFails : public SettingsFile, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFails, WithTheSystemTextAndNoTraces) {
#ifdef _WIN32
    if (GetParam().needs_folder_permissions) GTEST_SKIP() << "folder permissions do not stop writes on Windows";
#endif
    fs::path folder = root / "app";
    fs::create_directories(folder);
    write_file(folder / "config.json", "{}");
    // Runs before the listing below is taken, so what the row itself changed counts as the state
    // to preserve.
    GetParam().arrange(folder);
    auto before = names_in(root);

    // The superuser would write past the permissions and the save would succeed, so in that case
    // the check moves to a process without those rights.
    if (GetParam().needs_folder_permissions && !folder_permissions_bind()) {
        expect_unprivileged_save_fails(folder / "config.json", sample(), GetParam().expected_error);
    } else {
        Status saved = save_settings(folder / "config.json", sample());
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), GetParam().expected_error);
    }
    // Looks one level up as well: a failed save must leave nothing beside the folder.
    EXPECT_EQ(names_in(root), before);
    // Not so when the folder's path was turned into a file; then the listing of root above is the
    // check that applies.
    if (fs::is_directory(folder)) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        auto left = names_in(folder);
        EXPECT_EQ(left, std::vector<std::string>{"config.json"});
        // In the row where config.json is itself a folder there is no text to compare, and the
        // listing has shown that it is still there.
        if (fs::is_regular_file(folder / "config.json")) {
            EXPECT_EQ(read_file(folder / "config.json"), "{}");
        }
    }
}

// Error texts are put together from a fixed opening and the system's message for the expected
// errno, so they hold whatever wording the platform uses. A folder that cannot be made and a file
// that cannot be saved have different openings.
INSTANTIATE_TEST_SUITE_P(
    Settings, SaveFails,
    ::testing::Values(SaveFailure{"FolderPathIsAFile",
                                  [](const fs::path& folder) {
                                      // The folder exists with config.json in it at this point and
                                      // has to go completely before a file can take its path.
                                      fs::remove_all(folder);
                                      write_file(folder, "not a folder");
                                  },
                                  "설정 폴더를 만들 수 없습니다: " + std::generic_category().message(ENOTDIR)},
                      SaveFailure{"TargetIsAFolder",
                                  [](const fs::path& folder) {
                                      // The file must be removed first, because a folder cannot be
                                      // created where a file stands.
                                      fs::remove(folder / "config.json");
                                      fs::create_directory(folder / "config.json");
                                  },
                                  "설정을 저장할 수 없습니다: " + std::generic_category().message(EISDIR)},
                      SaveFailure{"FolderReadOnly",
                                  [](const fs::path& folder) {
                                      // Takes away the write bits alone; the folder can still be
                                      // listed and entered. config.json keeps its own permissions,
                                      // so the refusal comes from the folder: the save needs to
                                      // create a file there.
                                      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                                                  fs::perms::group_read | fs::perms::group_exec |
                                                                  fs::perms::others_read | fs::perms::others_exec);
                                  },
                                  "설정을 저장할 수 없습니다: " + std::generic_category().message(EACCES), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumikin
