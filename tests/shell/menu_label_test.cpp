#include "menu_popup.h"

#include <QKeySequence>
#include <QString>
#include <gtest/gtest.h>

namespace lumikin {
namespace {

TEST(MenuLabel, ShowsAmpersandsAndTabsFromDataAsTheyAre) {
    struct Case {
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {"R&D", "R&&D"}, {"&&", "&&&&"}, {"tab\there", "tab here"}, {"끝에 &", "끝에 &&"}, {"손 흔들기", "손 흔들기"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString shown = menu_label_text(c.label);
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_TRUE(QKeySequence::mnemonic(shown).isEmpty()); // no shortcut key is taken from the label
    }
}

} // namespace
} // namespace lumikin
