/*
 * Checks the labels, ids and enabled state of the gallery submenu, built straight from the state
 * without fetching anything. The first test covers the states an entry can show. The second
 * switches the C library's number format to a decimal comma and checks that download sizes still
 * use a point.
 */
#include "fake_shell.h"
#include "character/gallery/gallery.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace lumikin {
namespace {

TEST(GallerySubmenu, LabelsEachEntryByItsState) {
    testing::TestHost t;
    t.state.gallery.catalogue.value = {
        {"nimbi", "님비", 0}, {"rin", "린", 12345678}, {"sol", "솔", 0}, {"bo", "보", 5}};
    t.state.gallery.downloading.value = {"sol"};
    struct Case {
        std::optional<std::string> current;
        std::vector<std::string> labels;
        bool nimbi_enabled;
    };
    // With nimbi current it gets the tick and is disabled; with nothing current it is plain and
    // enabled. The other labels do not depend on `current`, and an entry being downloaded shows
    // that in place of a size.
    for (const Case& c :
         {Case{BUILTIN_MODEL, {"님비 ✓", "린 (받기 11.8MB)", "솔 (받는 중…)", "보 (받기 0.0MB)"}, false},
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
        // The ids carry the catalogue id after "gal:" and stay the same whatever the label says.
        EXPECT_EQ(ids, (std::vector<std::string>{"gal:nimbi", "gal:rin", "gal:sol", "gal:bo"}));
        EXPECT_EQ(gallery.children[0].enabled, c.nimbi_enabled);
        EXPECT_TRUE(gallery.children[1].enabled);
    }
}

// Gives the C library a decimal comma, as a German user's locale does under Qt, and goes back to
// "C" afterwards. Where no such locale is installed, builds one that defines only the numbers.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
#ifdef _WIN32
        std::setlocale(LC_NUMERIC, "German_Germany.1252");
#else
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
        const std::string source = dir_.file(
            "comma.src", "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
        const std::string compiled = (dir_.path() / "comma").string();
        // -c writes the locale although the other categories are missing.
        const std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" + compiled + "' >/dev/null 2>&1";
        // Only a shell that cannot be started is caught here. If localedef itself fails, the
        // setlocale below finds no locale, the numbers keep their point and active() says so.
        if (std::system(command.c_str()) == -1) return;
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        std::setlocale(LC_NUMERIC, "comma");
        ::unsetenv("LOCPATH");
#endif
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    // Asks the C library for its current decimal point, so one check covers each way the
    // constructor can fail.
    bool active() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    testing::TempDir dir_;
};

TEST(GallerySubmenu, DownloadSizesKeepTheirPointUnderAnyLocale) {
    testing::TestHost t;
    t.state.gallery.catalogue.value = {{"rin", "린", 12345678}};
    // The locale holds for the whole process until this object is destroyed at the end of the
    // test.
    DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
    EXPECT_EQ(build_gallery_submenu(t.host, std::nullopt).children.at(0).label, "린 (받기 11.8MB)");
}

} // namespace
} // namespace lumikin
