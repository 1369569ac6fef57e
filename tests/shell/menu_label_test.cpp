#include "menu_popup.h"

#include <QKeySequence>
#include <QString>
#include <gtest/gtest.h>

namespace lumikin {
namespace {

// Names from data: "&" and tabs shown as they are, controls that reorder text dropped, joiners kept.
TEST(MenuLabel, ShowsLabelsFromDataAsTheyAre) {
    struct Case {
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {"R&D", "R&&D"},
        {"&&", "&&&&"},
        {"tab\there", "tab here"},
        {"끝에 &", "끝에 &&"},
        {"손 흔들기", "손 흔들기"},
        {"\u202Egnp.exe\u202C rtl", "gnp.exe rtl"},
        {"\u202A\u202B\u202Cx\u202D\u202E\u200E\u200F\u061C", "x"},
        {"\u2066a\u2067b\u2068c\u2069 (받기 1.0MB)", "abc (받기 1.0MB)"},
        {"👩\u200D💻 می\u200Cخواهم", "👩\u200D💻 می\u200Cخواهم"},
        {"&\u202E&", "&&&&"},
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
