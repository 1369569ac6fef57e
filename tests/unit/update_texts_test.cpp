/*
 * Pins down the wording of the update messages and the way release notes are prepared for them.
 * Notes are trimmed at both ends, then cut to 1200 characters with an ellipsis if longer, and the
 * question places the result between fixed sentences. The expected texts are compared whole, so a
 * change to a single space or line break fails here.
 */
#include "character/updater/update_texts.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

// Repeats whole pieces, so n counts characters even when a piece has several bytes: 1200 times "가"
// is 3600 bytes.
std::string repeat(const std::string& piece, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// The name becomes part of the test's own name, so it must be unique and made of letters and
// digits only.
struct NotesCase {
    const char* name;
    std::string notes, shown;
};

class Notes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(Notes, AreShownAs) { EXPECT_EQ(shown_notes(GetParam().notes), GetParam().shown); }

// Korean letters are three bytes each: the limit counts characters, not bytes.
INSTANTIATE_TEST_SUITE_P(
    Updates, Notes,
    ::testing::Values(NotesCase{"ExactlyTheLimitIsWhole", repeat("가", 1200), repeat("가", 1200)},
                      NotesCase{"OneMoreIsCutWithAnEllipsis", repeat("가", 1201), repeat("가", 1200) + "…"},
                      NotesCase{"AsciiPastTheLimit", repeat("a", 1300), repeat("a", 1200) + "…"},
                      NotesCase{"BlankLinesAtBothEnds", "\n\n  \t- 고침\n- 새 기능\r\n\n \n", "- 고침\n- 새 기능"},
                      NotesCase{"WideSpacesAtBothEnds", "\u3000\u00a0새 기능\u2003", "새 기능"},
                      NotesCase{"TrimmedBeforeCounting", "\n\n" + repeat("가", 1200) + "\n\n", repeat("가", 1200)},
                      NotesCase{"OnlySpace", " \n\t ", ""}, NotesCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

// Blank notes trim to nothing, but the two line breaks before and the two after their place
// remain, which gives four in a row.
TEST(UpdateTexts, QuestionWithEmptyNotesKeepsBothBlankLines) {
    EXPECT_EQ(
        update_question("1.3.0", "1.2.3", "  \n"),
        "새 버전 1.3.0 이(가) 나왔습니다. (지금 1.2.3)\n\n\n\n지금 업데이트할까요? 잠깐 닫혔다가 새 버전으로 다시 켜집니다.");
}

// The line breaks around the notes are trimmed away; those in the expected text belong to the
// question itself.
TEST(UpdateTexts, QuestionCarriesTheShownNotes) {
    EXPECT_EQ(
        update_question("2.0.0", "1.0.0", "\n- 빨라졌습니다\n"),
        "새 버전 2.0.0 이(가) 나왔습니다. (지금 1.0.0)\n\n- 빨라졌습니다\n\n지금 업데이트할까요? 잠깐 닫혔다가 새 버전으로 다시 켜집니다.");
}

TEST(UpdateTexts, ValuesFillTheirPlaces) {
    EXPECT_EQ(up_to_date_text("1.2.3"), "지금 최신 버전(1.2.3)을 쓰고 있습니다.");
    EXPECT_EQ(use_package_manager_text("1.3.0"), "새 버전 1.3.0이(가) 나왔습니다. 패키지 관리자로 업데이트해 주세요.");
    // Braces inside a value come out as they went in and are not taken for another place to fill.
    EXPECT_EQ(check_failed_line("연결 안 됨 {}"), "업데이트 확인 실패: 연결 안 됨 {}");
    EXPECT_EQ(install_failed_line("서명"), "업데이트 설치 실패: 서명");
}

} // namespace
} // namespace lumikin
