/*
 * Parses and orders semantic versions. parse_version peels the text from the back: first the build
 * part after '+', then the pre-release after '-', and what is left must be exactly three numbers.
 * Text that breaks a rule gives a failure quoting the whole input. compare_versions relies on what
 * parsing guaranteed, above all that numeric identifiers carry no leading zeros.
 */
#include "semver.h"

#include <charconv>

namespace lumikin {
namespace {

bool is_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool is_identifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A numeric part without leading zeros that fits in 64 bits.
bool read_number(std::string_view s, uint64_t& out) {
    // "0" passes and "01" does not. A number too large for 64 bits, such as 18446744073709551616,
    // makes from_chars report an error, so it is refused rather than wrapped.
    if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t next = s.find(at, start);
        // Empty parts are kept: "1..2" gives "1", "", "2", and empty text gives one empty part.
        // The callers depend on this to refuse stray dots.
        parts.push_back(s.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) return parts;
        start = next + 1;
    }
}

int compare_identifiers(const std::string& a, const std::string& b) {
    const bool a_num = is_digits(a), b_num = is_digits(b);
    if (a_num && b_num) {
        // Compared as text, so a number of any length works: "9" is below "10" because it is
        // shorter, and equal lengths sort digit by digit.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1; // no leading zeros
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    if (a_num != b_num) return a_num ? -1 : 1; // numbers sort before words
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

Result<Version> parse_version(std::string_view text) {
    const auto invalid = [&] { return Result<Version>::failure("올바르지 않은 버전입니다: " + std::string(text)); };
    std::string_view rest = text;
    // The build part goes first because it may hold a '-' itself: in "1.0.0+a-b" that dash must
    // not start a pre-release.
    if (const size_t plus = rest.find('+'); plus != std::string_view::npos) {
        for (std::string_view part : split(rest.substr(plus + 1), '.'))
            if (!is_identifier(part)) return invalid();
        rest = rest.substr(0, plus);
    }
    std::string_view pre;
    bool has_pre = false;
    // Only the first dash separates; "1.0.0-a-b" has the single identifier "a-b".
    if (const size_t dash = rest.find('-'); dash != std::string_view::npos) {
        pre = rest.substr(dash + 1);
        rest = rest.substr(0, dash);
        has_pre = true;
    }
    const auto core = split(rest, '.');
    Version v;
    if (core.size() != 3 || !read_number(core[0], v.major) || !read_number(core[1], v.minor) ||
        !read_number(core[2], v.patch))
        return invalid();
    // has_pre tells "1.0.0-" from "1.0.0": the first splits into one empty part and is refused.
    if (has_pre) {
        for (std::string_view part : split(pre, '.')) {
            if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part[0] == '0')) return invalid();
            v.pre_release.emplace_back(part);
        }
    }
    return v;
}

int compare_versions(const Version& a, const Version& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
    if (a.pre_release.empty() || b.pre_release.empty()) {
        if (a.pre_release.empty() == b.pre_release.empty()) return 0;
        return a.pre_release.empty() ? 1 : -1;
    }
    for (size_t i = 0; i < a.pre_release.size() && i < b.pre_release.size(); ++i)
        if (int c = compare_identifiers(a.pre_release[i], b.pre_release[i]); c != 0) return c;
    // When all shared identifiers match, the longer list is newer: "rc" is older than "rc.1".
    if (a.pre_release.size() == b.pre_release.size()) return 0;
    return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

} // namespace lumikin
