// What counts as a whole VRM model before a download is stored.
#include "glb_bytes.h"
#include "peak_memory.h"
#include "character/models/glb_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace lumikin {
namespace {

using testing::glb;

// Passes pointer and length, so zero bytes inside the file do not end it early.
Status check(const std::string& bytes) {
    return check_vrm_glb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// A whole model needs a version 2 header whose length equals the file's size, a JSON chunk first,
// and a humanoid object directly inside the VRM or VRMC_vrm extension. Of two equal keys the later
// one counts, so a good humanoid followed by the number 1 is refused.
TEST(GlbCheck, TakesWholeVrmModelsOfBothVersionsAndNothingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
    };
    std::string trailing = glb() + "xyz"; // the header's length still says the shorter size
    std::string not_json_first = glb();
    not_json_first.replace(16, 4, "BIN");
    std::string version_one = glb();
    // Byte 4 is the lowest byte of the version field, which glb writes as 2.
    version_one[4] = 1;
    const Case cases[] = {
        {"VRM 1.0", glb(), true},
        {"VRM 1.0 with a binary chunk", glb(testing::VRM1_JSON, 4096), true},
        {"VRM 0.x", glb(R"({"extensions":{"VRM":{"humanoid":{"humanBones":[]}}}})"), true},
        {"bytes after the header's length", trailing, false},
        {"first chunk not JSON", not_json_first, false},
        {"GLB version 1", version_one, false},
        {"JSON that does not parse", glb(R"({"extensions":)"), false},
        {"JSON that is no object", glb("[1,2]"), false},
        {"VRM without a humanoid", glb(R"({"extensions":{"VRMC_vrm":{"specVersion":"1.0"}}})"), false},
        {"humanoid that is no object", glb(R"({"extensions":{"VRM":{"humanoid":true}}})"), false},
        {"another extension only", glb(R"({"extensions":{"KHR_materials_unlit":{"humanoid":{}}}})"), false},
        {"humanoid replaced by a later equal key", glb(R"({"extensions":{"VRM":{"humanoid":{},"humanoid":1}}})"),
         false},
        {"extensions replaced by a later equal key", glb(R"({"extensions":{"VRM":{"humanoid":{}}},"extensions":{}})"),
         false},
        {"humanoid one level too deep", glb(R"({"extensions":{"VRM":{"x":{"humanoid":{}}}}})"), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status status = check(c.bytes);
        // An empty string stands for acceptance, so one comparison checks both the verdict and the
        // reason.
        EXPECT_EQ(status ? "" : status.error(), c.whole ? "" : "VRM 파일이 아닙니다");
    }
}

// The JSON is read only within a size and a nesting that no real model comes near; beyond them the
// download is refused with the reason, before any reader builds anything.
TEST(GlbCheck, ReadsTheJsonOnlyWithinItsSizeAndDepth) {
    const std::string nested_to = [] {
        std::string json = R"({"extensions":{"VRM":{"humanoid":{}}},"deep":)";
        for (size_t i = 0; i < GLB_JSON_DEPTH_LIMIT - 2; ++i) json += '[';
        for (size_t i = 0; i < GLB_JSON_DEPTH_LIMIT - 2; ++i) json += ']';
        return json + "}";
    }();
    struct Case {
        const char* name;
        std::string json;
        std::string error;
    };
    // The case with brackets in a string also holds an escaped quote followed by another bracket:
    // a scan that ended the string at that quote would misread what follows. The size cases pad
    // with spaces, which are valid after the JSON value, to reach exactly the limit and then 104
    // bytes more than it.
    const Case cases[] = {
        {"nested to the limit", nested_to, ""},
        {"nested one level more", R"({"x":[)" + nested_to + "]}", "VRM의 JSON 부분이 너무 깊게 중첩되어 있습니다"},
        {"brackets in a string do not nest",
         R"({"s":")" + std::string(1000, '[') + R"(\"[","extensions":{"VRM":{"humanoid":{}}}})", ""},
        {"at the size limit", testing::VRM1_JSON + std::string(GLB_JSON_LIMIT - std::strlen(testing::VRM1_JSON), ' '),
         ""},
        {"over the size limit", testing::VRM1_JSON + std::string(GLB_JSON_LIMIT, ' '),
         "VRM의 JSON 부분이 너무 큽니다 (16 MiB 초과)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 16 MiB divides by four, so glb adds no padding of its own to the case that
        // sits exactly on it.
        const Status status = check(glb(c.json));
        EXPECT_EQ(status ? "" : status.error(), c.error);
    }
}

#ifdef __linux__
// A hostile download of 20 MiB once took about 1.5 GiB to refuse; now the check's memory stays
// near nothing whatever the JSON holds.
TEST(GlbCheck, ItsMemoryStaysSmallWhateverTheJsonHolds) {
    if (!testing::PEAK_MEMORY_MEANINGFUL) GTEST_SKIP() << "no true peak under AddressSanitizer";
    // Repeats `unit` between `head` and `tail` for as long as the finished text still fits the
    // limit. The result is complete JSON such as {"a":[0,0,0]}, so it is not refused for its size
    // and the check has to read it through.
    const auto repeated = [](const std::string& head, const std::string& unit, const std::string& tail) {
        std::string json = head;
        while (json.size() + unit.size() + tail.size() <= GLB_JSON_LIMIT) json += unit;
        return json + tail;
    };
    struct Case {
        const char* name;
        std::string json;
    };
    // The first case is over the size limit and the second exactly on it, where the nesting is
    // what must stop it. The other three stay shallow and hold very many values or keys, which
    // would cost a great deal if each were stored.
    const Case cases[] = {
        {"20 MiB of [", std::string(20u << 20, '[')},
        {"16 MiB of [", std::string(GLB_JSON_LIMIT, '[')},
        {"16 MiB of numbers in a flat array", repeated(R"({"a":[0)", ",0", "]}")},
        {"16 MiB of small objects", repeated(R"({"a":[{})", ",{}", "]}")},
        {"16 MiB of keys", repeated(R"({"k":0)", R"(,"k":0)", "}")},
    };
    for (const Case& c : cases) {
        // Built before the measurement starts, so the download's own bytes do not count as growth.
        const std::string bytes = glb(c.json);
        const testing::PeakMemory peak;
        (void)check(bytes);
        const double growth = peak.growth_mib();
        std::printf("[ MEMORY ] %s: %.1f MiB over the download's own\n", c.name, growth);
        // 8 MiB is half the JSON limit, so even a single full copy of one of these texts would
        // fail the test.
        EXPECT_LT(growth, 8.0) << c.name;
    }
}
#endif

} // namespace
} // namespace lumikin
