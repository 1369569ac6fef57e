/*
 * Checks how the licence details inside a VRM model become the labelled lines a user reads. The
 * tests build GLB files in memory from JSON, pass them to read_vrm_meta and compare the lines or
 * the error text. One Linux test also bounds the memory that reading takes, and another pins how
 * values are cleaned and shortened. The last test goes one level up, to the text of the model box,
 * where the same lines follow the file's name and a read error becomes a sentence.
 */
#include "fake_shell.h"
#include "glb_bytes.h"
#include "peak_memory.h"
#include "character/models/glb_check.h"
#include "character/models/model_info.h"
#include "character/models/vrm_meta.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace lumikin {
namespace {

using nlohmann::json;
using Lines = std::vector<MetaLine>;

// A GLB of the JSON chunk; `json_length` overrides the chunk's length field.
std::string glb(const std::string& text, std::optional<uint32_t> json_length = std::nullopt) {
    return testing::glb(text, 0, json_length);
}

// The span only points into the string, so the string has to live through the call. A temporary
// passed as the argument does, until the end of the whole expression.
Result<Lines> read(const std::string& bytes) {
    return read_vrm_meta(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// A braced list becomes a JSON object only when each element is a pair starting with a string. The
// two authors are plain strings, so they become an array.
const json VRM1 = {{"extensions",
                    {{"VRMC_vrm",
                      {{"specVersion", "1.0"},
                       {"meta",
                        {{"name", "린"},
                         {"authors", {"가", "나"}},
                         {"version", "2.1"},
                         {"licenseUrl", "https://vrm.dev/licenses/1.0/"},
                         {"avatarPermission", "onlyAuthor"},
                         {"commercialUsage", "personalProfit"},
                         {"allowRedistribution", false},
                         {"modification", "allowModification"},
                         {"creditNotation", "required"},
                         {"allowExcessivelyViolentUsage", true},
                         {"otherLicenseUrl", "https://example.com/more"}}}}}}}};

// The older format has its own extension name and keys: `title` for `name`, one `author` instead
// of a list, and a licence name instead of an address. The spelling "Ussage" is the format's own
// and has to stay.
const json VRM0 = {{"extensions",
                    {{"VRM",
                      {{"meta",
                        {{"title", "솔"},
                         {"author", "다"},
                         {"version", "0.9"},
                         {"licenseName", "CC_BY_NC"},
                         {"allowedUserName", "Everyone"},
                         {"commercialUssageName", "Disallow"},
                         {"violentUssageName", "Allow"},
                         {"otherPermissionUrl", "https://example.com/permission"}}}}}}}};

TEST(VrmMeta, ReadsBothVersionsAndRefusesBrokenContainers) {
    struct Case {
        std::string name, bytes;
        // Empty when the read has to fail; `error` then holds the exact text.
        std::optional<Lines> lines;
        std::string error;
    };
    // Kept in a variable because the truncated cases cut these same bytes. Cutting at 12 leaves
    // the GLB header and nothing of the first chunk.
    const std::string vrm1 = glb(VRM1.dump());
    // Name, authors, version and licence get a line even when missing or not text. The other lines
    // appear only when their key is there, so the sparse cases expect four lines.
    const Case cases[] = {
        {"VRM 1.0", vrm1,
         Lines{{"이름", "린"},
               {"만든 사람", "가, 나"},
               {"버전", "2.1"},
               {"라이선스", "https://vrm.dev/licenses/1.0/"},
               {"아바타로 쓸 수 있는 사람", "만든 사람만"},
               {"상업적 이용", "개인의 영리 이용까지"},
               {"재배포", "금지"},
               {"수정", "허용 (수정한 것의 재배포는 금지)"},
               {"출처 표기", "필요"},
               {"과도한 폭력 표현", "허용"},
               {"그 밖의 라이선스", "https://example.com/more"}},
         ""},
        {"VRM 0.x", glb(VRM0.dump()),
         Lines{{"이름", "솔"},
               {"만든 사람", "다"},
               {"버전", "0.9"},
               {"라이선스", "CC BY-NC"},
               {"아바타로 쓸 수 있는 사람", "누구나"},
               {"상업적 이용", "금지"},
               {"폭력 표현", "허용"},
               {"그 밖의 허락 조건", "https://example.com/permission"}},
         ""},
        {"VRM 0.x under another licence",
         glb(json{
             {"extensions", {{"VRM", {{"meta", {{"licenseName", "Other"}, {"otherLicenseUrl", "https://x.test/l"}}}}}}}}
                 .dump()),
         Lines{{"이름", "적혀 있지 않음"},
               {"만든 사람", "적혀 있지 않음"},
               {"버전", "적혀 있지 않음"},
               {"라이선스", "https://x.test/l"}},
         ""},
        {"meta that is not text", glb(R"({"extensions":{"VRMC_vrm":{"meta":{"name":7,"authors":[1]}}}})"),
         Lines{{"이름", "적혀 있지 않음"},
               {"만든 사람", "적혀 있지 않음"},
               {"버전", "적혀 있지 않음"},
               {"라이선스", "적혀 있지 않음"}},
         ""},
        {"a truncated GLB", vrm1.substr(0, vrm1.size() / 2), std::nullopt, "파일이 잘려 있습니다"},
        {"only the file header", vrm1.substr(0, 12), std::nullopt, "파일이 잘려 있습니다"},
        {"a JSON length past the end", glb(VRM1.dump(), 1u << 30), std::nullopt, "JSON 부분의 길이가 파일을 넘습니다"},
        {"not a GLB", "<!doctype html><html></html>", std::nullopt, "GLB 파일이 아닙니다"},
        {"JSON that does not parse", glb("{\"extensions\":"), std::nullopt, "JSON 부분을 읽을 수 없습니다"},
        {"a glTF without VRM", glb(R"({"asset":{"version":"2.0"}})"), std::nullopt, "VRM 정보가 없습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Lines> r = read(c.bytes);
        // Stops the test on a mismatch, because the next lines take the value or the error
        // according to what the case expects. The error is read for the message only when there is
        // one.
        ASSERT_EQ(r.ok(), c.lines.has_value()) << (r.ok() ? "" : r.error());
        if (c.lines) EXPECT_EQ(r.value(), *c.lines);
        else EXPECT_EQ(r.error(), c.error);
    }
}

#ifdef __linux__
// Of a JSON part of up to 16 MiB only the meta is built, and only so much of it: a file the user
// asks about, or one the gallery stored, cannot take the program's memory.
TEST(VrmMeta, OnlyTheMetaIsBuiltAndOnlySoMuch) {
    // Fills the JSON with an array of zeros up to the size limit, between `head` and `tail`.
    const auto with_array = [](const std::string& head, const std::string& tail) {
        std::string json = head + "[0";
        while (json.size() + tail.size() + 3 <= GLB_JSON_LIMIT) json += ",0";
        return json + "]" + tail;
    };
    struct Case {
        const char* name;
        std::string json;
        std::string error; // empty: read
    };
    // Both hold the same array of about eight million numbers. Beside the meta it has to be
    // skipped and the read succeeds; inside the meta it has to be refused.
    const Case cases[] = {
        {"16 MiB of numbers beside the meta",
         with_array(R"({"extensions":{"VRMC_vrm":{"meta":{"name":"x"}}},"big":)", "}"), ""},
        {"16 MiB of numbers in the meta", with_array(R"({"extensions":{"VRMC_vrm":{"meta":{"authors":)", "}}}}"),
         "VRM 정보가 너무 큽니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = glb(c.json);
        // Starts after the file has been built, so the 16 MiB of input are not counted as the
        // reader's own.
        const testing::PeakMemory peak;
        const Result<Lines> r = read(bytes);
        const double growth = peak.growth_mib();
        std::printf("[ MEMORY ] %s: %.1f MiB\n", c.name, growth);
        if (testing::PEAK_MEMORY_MEANINGFUL) {
            // Half the size of the JSON text, so even one full copy of it would fail here, and a
            // tree of all its numbers far more so.
            EXPECT_LT(growth, 8.0);
        }
        EXPECT_EQ(r.ok() ? "" : r.error(), c.error);
    }
}
#endif

TEST(VrmMeta, ValuesStayOnOneLineAndShort) {
    // Controls that reorder text go, joiners stay.
    const json meta = {{"extensions",
                        {{"VRMC_vrm",
                          {{"meta",
                            {{"name", "a\nb\tc"},
                             {"authors", {"\u202Egnp.exe\u202C rtl", "\u2067\u200Fx\u2069\u200E", "👩\u200D💻 \u200C"}},
                             {"version", std::string(300, 'v')}}}}}}}};
    // The lines come in a fixed order: name, authors, version.
    const Lines lines = read(glb(meta.dump())).value();
    // The line break and the tab each become one space.
    EXPECT_EQ(lines[0].value, "a b c");
    // The direction marks and overrides are gone, while the joiner that makes one emoji out of two
    // stays, and so does the non-joiner.
    EXPECT_EQ(lines[1].value, "gnp.exe rtl, x, 👩\u200D💻 \u200C");
    // Of 300 letters the first 200 stay, and the ellipsis shows that something was cut.
    EXPECT_EQ(lines[2].value, std::string(200, 'v') + "…");
}

TEST(ModelInfo, TheBoxNamesTheFileAndSaysPlainlyWhenItsMetaCannotBeRead) {
    testing::TempDir dir;
    const std::string good = dir.file("rin.vrm", glb(VRM1.dump()));
    // The length field claims 1 GiB, far past the end of the file, so the file opens but its meta
    // cannot be read.
    const std::string broken = dir.file("broken.vrm", glb(VRM1.dump(), 1u << 30));
    testing::TestHost t;
    const std::string builtin = glb(VRM0.dump());
    // The span does not own the bytes, so `builtin` has to stay alive for each later call that
    // shows the built-in model. It is the older format with another name, which tells its text
    // apart from that of rin.vrm.
    t.host.builtin_model = std::span(reinterpret_cast<const unsigned char*>(builtin.data()), builtin.size());
    EXPECT_TRUE(model_info_text(t.host, good).starts_with("파일: rin.vrm\n이름: 린\n만든 사람: 가, 나\n"))
        << model_info_text(t.host, good);
    EXPECT_EQ(model_info_text(t.host, broken),
              "파일: broken.vrm\n이 모델 파일에서 정보를 읽을 수 없습니다: JSON 부분의 길이가 파일을 넘습니다");
    // The name is shown whether or not the file opens, so no file of that name is needed (which
    // a system whose narrow file names are not UTF-8 could not make).
    const std::string reordering = dir.path().string() + "/\u202Egnp.exe\u202C.vrm";
    // The file name is cleaned like the meta values. With the override left in, the part after it
    // would be displayed in reverse order.
    EXPECT_TRUE(model_info_text(t.host, reordering).starts_with("파일: gnp.exe.vrm\n"))
        << model_info_text(t.host, reordering);
    EXPECT_EQ(model_info_text(t.host, (dir.path() / "gone.vrm").string()),
              "파일: gone.vrm\n이 모델 파일에서 정보를 읽을 수 없습니다: 파일을 열 수 없습니다");
    // BUILTIN_MODEL is passed in place of a path; the box then shows a fixed label instead of a
    // file name and reads the host's bytes.
    EXPECT_TRUE(model_info_text(t.host, BUILTIN_MODEL).starts_with("파일: 내장 캐릭터\n이름: 솔\n"));

    t.shell.add_window("fenn-1", {0, 0, 288, 384});
    show_model_info(t.host, "fenn-1");
    // The box is made by a background task, so the messages are read only after the tasks have
    // finished.
    t.tasks.wait_until_idle();
    ASSERT_EQ(t.shell.messages.size(), 1u);
    EXPECT_EQ(t.shell.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(t.shell.messages[0].title, "모델 정보");
    // No model was chosen for this window, so its box has to match the text of the built-in one.
    EXPECT_EQ(t.shell.messages[0].text, model_info_text(t.host, BUILTIN_MODEL));
}

} // namespace
} // namespace lumikin
