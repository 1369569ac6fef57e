#include "fake_shell.h"
#include "gallery/gallery.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

TEST(GallerySubmenu, LabelsEachEntryByItsState) {
    testing::TestHost t;
    t.state.catalogue.value = {{"nimbi", "님비", 0}, {"rin", "린", 12345678}, {"sol", "솔", 0}, {"bo", "보", 5}};
    t.state.downloading.value = {"sol"};
    struct Case { std::optional<std::string> current; std::vector<std::string> labels; bool nimbi_enabled; };
    for (const Case& c : {Case{BUILTIN_MODEL, {"님비 ✓", "린 (받기 11.8MB)", "솔 (받는 중…)", "보 (받기 0.0MB)"}, false},
                          Case{std::nullopt, {"님비", "린 (받기 11.8MB)", "솔 (받는 중…)", "보 (받기 0.0MB)"}, true}}) {
        const MenuItem gallery = build_gallery_submenu(t.host, c.current);
        EXPECT_EQ(gallery.label, "캐릭터 모음");
        std::vector<std::string> labels, ids;
        for (const MenuItem& i : gallery.children) {
            labels.push_back(i.label);
            ids.push_back(i.id);
            EXPECT_EQ(i.kind, MenuItem::Kind::Plain);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(ids, (std::vector<std::string>{"gal:nimbi", "gal:rin", "gal:sol", "gal:bo"}));
        EXPECT_EQ(gallery.children[0].enabled, c.nimbi_enabled);
        EXPECT_TRUE(gallery.children[1].enabled);
    }
}

} // namespace
} // namespace lumikin
