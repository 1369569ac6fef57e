// What counts as a whole VRM model before a download is stored.
#include "glb_bytes.h"
#include "models/glb_check.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

using testing::glb;

Status check(const std::string& bytes) {
    return check_vrm_glb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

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
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status status = check(c.bytes);
        EXPECT_EQ(status ? "" : status.error(), c.whole ? "" : "VRM 파일이 아닙니다");
    }
}

} // namespace
} // namespace lumikin
