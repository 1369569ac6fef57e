/*
 * Builds the Korean sentences shown or logged about updates. Most are templates whose "{}" marks
 * fill replaces in order. Release notes first pass through shown_notes, which trims and shortens
 * them by whole UTF-8 characters, so a cut never splits a well-formed one.
 */
#include "update_texts.h"

namespace lumikin {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xe0) == 0xc0) return 2;
    if ((lead & 0xf0) == 0xe0) return 3;
    if ((lead & 0xf8) == 0xf0) return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so loops stepping by this
    // length always move forward.
    return 1;
}

char32_t decode_at(std::string_view s, size_t at, size_t length) {
    // The mask keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four. A sequence cut off by the end of the text is decoded from the bytes there are.
    char32_t c = length == 1 ? static_cast<unsigned char>(s[at]) : static_cast<unsigned char>(s[at]) & (0x7f >> length);
    for (size_t i = 1; i < length && at + i < s.size(); ++i)
        c = c << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3f);
    return c;
}

// Unicode's White_Space characters.
bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::string_view trim(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size()) {
        const size_t n = sequence_length(s[begin]);
        if (!is_space(decode_at(s, begin, n))) break;
        begin += n;
    }
    size_t end = s.size();
    while (end > begin) {
        // UTF-8 cannot be read backwards directly, so step back over continuation bytes (10xxxxxx)
        // to the lead byte, then decode forward from it.
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xc0) == 0x80) --start;
        if (!is_space(decode_at(s, start, end - start))) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

std::string fill(std::string_view templ, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < templ.size(); ++i) {
        // Only the template is scanned, never the inserted values, so a "{}" inside release notes
        // stays as written. Once the values run out, further marks are copied literally.
        if (templ.substr(i, 2) == "{}" && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

} // namespace

std::string shown_notes(std::string_view notes) {
    const std::string_view trimmed = trim(notes);
    size_t at = 0, count = 0;
    while (at < trimmed.size() && count < NOTES_CHAR_LIMIT) {
        at += sequence_length(trimmed[at]);
        ++count;
    }
    // `at` can pass the end when the last sequence is cut short, hence >=. Notes of exactly
    // NOTES_CHAR_LIMIT characters also return here, without an ellipsis.
    if (at >= trimmed.size()) return std::string(trimmed);
    return std::string(trimmed.substr(0, at)) + "…";
}

std::string update_question(std::string_view new_version, std::string_view running_version, std::string_view notes) {
    return fill(
        "새 버전 {} 이(가) 나왔습니다. (지금 {})\n\n{}\n\n지금 업데이트할까요? 잠깐 닫혔다가 새 버전으로 다시 켜집니다.",
        {new_version, running_version, shown_notes(notes)});
}

std::string up_to_date_text(std::string_view running_version) {
    return fill("지금 최신 버전({})을 쓰고 있습니다.", {running_version});
}

std::string use_package_manager_text(std::string_view new_version) {
    return fill("새 버전 {}이(가) 나왔습니다. 패키지 관리자로 업데이트해 주세요.", {new_version});
}

std::string check_failed_line(std::string_view failure) { return fill("업데이트 확인 실패: {}", {failure}); }
std::string install_failed_line(std::string_view failure) { return fill("업데이트 설치 실패: {}", {failure}); }

std::string leftovers_line(const std::vector<std::string>& removed, const std::vector<std::string>& failed) {
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
        return text;
    };
    std::string line = "지난 업데이트가 남긴 폴더를 지웠습니다: " + (removed.empty() ? "없음" : joined(removed));
    if (!failed.empty()) line += " (지우지 못한 것: " + joined(failed) + ")";
    return line;
}

} // namespace lumikin
