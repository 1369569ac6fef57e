/*
 * Decides whether a package's signed comment describes the very update on offer. The comment is
 * split into four fields, which must agree with the product, the offered version, the platform and
 * the file name in the package URL; the version must also be newer than the running one. The first
 * mismatch ends the check with its own message. No signature is checked here, so the comment must
 * have passed verify_signature before.
 */
#include "release_claim.h"

#include "semver.h"

#include <optional>
#include <string>
#include <vector>

namespace lumikin {
namespace {

constexpr std::string_view PRODUCT = "lumikin";

// Fields of printable ASCII between single spaces, or none when the text is not of that shape.
std::optional<std::vector<std::string_view>> fields_of(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Runs one step past the end so that the last field is closed like the others: "a b" closes
    // fields at 1 and 3. An empty text fails as an empty field.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ') {
            if (text[i] < 0x21 || text[i] > 0x7E) return std::nullopt;
            continue;
        }
        if (i == start) return std::nullopt; // an empty field: doubled, leading or trailing space
        fields.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return fields;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The last segment of the URL's path, percent-decoded; none for a broken escape.
std::optional<std::string> file_name_of(std::string_view url) {
    // The query and fragment go first, since a slash inside them would be taken for part of the
    // path.
    url = url.substr(0, url.find_first_of("?#"));
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        const size_t path = url.find('/', scheme + 3);
        // A URL with only a host yields an empty name, not the host; it can never match, because
        // fields are not empty.
        url = path == std::string_view::npos ? std::string_view() : url.substr(path);
    }
    // The split comes before decoding, so an escaped slash stays within the name: "a%2Fb" becomes
    // "a/b".
    const std::string_view segment = url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1);
    std::string name;
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            name += segment[i];
            continue;
        }
        // An escape needs two digits after the sign, so a trailing "%4" is refused. "%41" gives 4
        // * 16 + 1 = 65, the letter A.
        const int high = i + 2 < segment.size() ? hex_value(segment[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(segment[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        name += char(high * 16 + low);
        i += 2;
    }
    return name;
}

} // namespace

Status check_release_claim(std::string_view comment, std::string_view offered, std::string_view platform,
                           std::string_view running, std::string_view package_url) {
    const auto fields = fields_of(comment);
    // Testing the version here is what allows value() to be called on it without a check further
    // down.
    if (!fields || fields->size() != 4 || (*fields)[0] != PRODUCT || !parse_version((*fields)[1]))
        return Status::failure("서명의 설명이 \"lumikin 버전 플랫폼 파일\" 꼴이 아닙니다");
    const std::string_view version = (*fields)[1], signed_platform = (*fields)[2];
    // Compared as text, so two spellings of the same version do not match.
    if (version != offered)
        return Status::failure("서명된 버전(" + std::string(version) + ")이 알려 온 버전(" + std::string(offered) +
                               ")과 다릅니다");
    if (signed_platform != platform)
        return Status::failure("서명된 플랫폼(" + std::string(signed_platform) + ")이 이 컴퓨터의 것(" +
                               std::string(platform) + ")이 아닙니다");
    const std::string_view signed_file = (*fields)[3];
    const std::optional<std::string> url_file = file_name_of(package_url);
    if (!url_file || *url_file != signed_file)
        return Status::failure("서명된 파일(" + std::string(signed_file) + ")이 패키지 주소의 파일(" +
                               url_file.value_or(std::string(package_url)) + ")과 다릅니다");
    const auto now = parse_version(running);
    if (!now) return Status::failure(now.error());
    // Equal versions are refused as well, so a correctly signed older or current package cannot be
    // installed as an update.
    if (compare_versions(parse_version(version).value(), now.value()) <= 0)
        return Status::failure("서명된 버전(" + std::string(version) + ")이 지금 버전(" + std::string(running) +
                               ")보다 새롭지 않습니다");
    return {};
}

} // namespace lumikin
