/*
 * Reads a VRM file's meta and turns it into labelled lines for the user. Both entry points take
 * the first 20 bytes, have glb_json_length check them against the real size, and hand the JSON
 * chunk to vrm_meta_lines. That parses through a MetaOnly callback, which drops the large
 * unrelated members, and then picks the 1.0 or the 0.x set of labels. Failures come back as a
 * Result holding a message for the user.
 */
#include "vrm_meta.h"

#include "glb_check.h"

#include "ground/text/bidi_controls.h"
#include "ground/text/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace lumikin {
namespace {

using nlohmann::json;
using Lines = std::vector<MetaLine>;

// Counted in Unicode scalars, not bytes, so the cut cannot split a multi-byte character.
constexpr size_t VALUE_CHARACTERS = 200;
constexpr const char* NOT_GIVEN = "적혀 있지 않음";

// One line of a message box: no line breaks or other control characters, and not endless.
std::string one_line(std::string_view text) {
    std::string out;
    size_t characters = 0;
    for_each_scalar(text, [&](char32_t c, std::string_view bytes) {
        // The 201st character is replaced by the ellipsis, so a text of exactly 200 stays whole.
        // Bidi controls count towards the limit although they are left out of the result.
        if (++characters > VALUE_CHARACTERS) {
            out += "…";
            return false;
        }
        // A line break or tab becomes a space so that the words on either side stay apart.
        if (c < 0x20 || c == 0x7F) out += ' ';
        else if (!is_bidi_control(c)) out += bytes;
        return true;
    });
    return out;
}

// Null stands for both a missing key and a value that is not an object, so lookups need no type
// check first. The pointer leads into the object, which must outlive it.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Gives an empty string for null, numbers, objects and anything else without text; add_required
// and add_optional both take empty as not given.
std::string text_of(const json* value) {
    if (value && value->is_string()) return one_line(value->get<std::string>());
    if (value && value->is_array()) { // VRM 1.0 authors
        std::string joined;
        for (const json& v : *value)
            if (v.is_string()) joined += (joined.empty() ? "" : ", ") + v.get<std::string>();
        // The limit is applied to the joined list, so many short names are cut just as one long
        // name is.
        return one_line(joined);
    }
    return {};
}

using Names = std::map<std::string, std::string>;

// Always shown, "적혀 있지 않음" when missing.
void add_required(Lines& lines, const char* label, const json* value) {
    std::string text = text_of(value);
    lines.push_back({label, text.empty() ? NOT_GIVEN : std::move(text)});
}

// Shown when the file gives it; a known word in the user's words, an unknown one as it stands.
void add_optional(Lines& lines, const char* label, const json* value, const Names& names = {}) {
    // A boolean is handled before text_of, which would turn it into an empty string and lose the
    // line.
    if (!value) return;
    if (value->is_boolean()) {
        lines.push_back({label, value->get<bool>() ? "허용" : "금지"});
        return;
    }
    const std::string text = text_of(value);
    if (text.empty()) return;
    // Looks up the text as one_line left it; a word that is not in the table is shown unchanged
    // instead of being dropped.
    auto known = names.find(text);
    lines.push_back({label, known == names.end() ? text : known->second});
}

Lines vrm1_lines(const json& meta) {
    Lines lines;
    add_required(lines, "이름", member(meta, "name"));
    add_required(lines, "만든 사람", member(meta, "authors"));
    add_required(lines, "버전", member(meta, "version"));
    add_required(lines, "라이선스", member(meta, "licenseUrl"));
    add_optional(lines, "저작권", member(meta, "copyrightInformation"));
    add_optional(lines, "아바타로 쓸 수 있는 사람", member(meta, "avatarPermission"),
                 {{"onlyAuthor", "만든 사람만"},
                  {"onlySeparatelyLicensedPerson", "따로 허락받은 사람"},
                  {"everyone", "누구나"}});
    add_optional(lines, "상업적 이용", member(meta, "commercialUsage"),
                 {{"personalNonProfit", "개인의 비영리 이용만"},
                  {"personalProfit", "개인의 영리 이용까지"},
                  {"corporation", "기업의 이용까지"}});
    add_optional(lines, "재배포", member(meta, "allowRedistribution"));
    add_optional(lines, "수정", member(meta, "modification"),
                 {{"prohibited", "금지"},
                  {"allowModification", "허용 (수정한 것의 재배포는 금지)"},
                  {"allowModificationRedistribution", "허용 (수정한 것의 재배포도 허용)"}});
    add_optional(lines, "출처 표기", member(meta, "creditNotation"),
                 {{"required", "필요"}, {"unnecessary", "필요 없음"}});
    add_optional(lines, "과도한 폭력 표현", member(meta, "allowExcessivelyViolentUsage"));
    add_optional(lines, "과도한 성적 표현", member(meta, "allowExcessivelySexualUsage"));
    add_optional(lines, "정치·종교적 이용", member(meta, "allowPoliticalOrReligiousUsage"));
    add_optional(lines, "반사회적·혐오 표현", member(meta, "allowAntisocialOrHateUsage"));
    add_optional(lines, "그 밖의 라이선스", member(meta, "otherLicenseUrl"));
    return lines;
}

Lines vrm0_lines(const json& meta) {
    const Names allow{{"Allow", "허용"}, {"Disallow", "금지"}};
    Lines lines;
    add_required(lines, "이름", member(meta, "title"));
    add_required(lines, "만든 사람", member(meta, "author"));
    add_required(lines, "버전", member(meta, "version"));
    // "Other" means the licence is the one behind otherLicenseUrl.
    const json* licence = member(meta, "licenseName");
    const json* other_licence = member(meta, "otherLicenseUrl");
    // With "Other" and a URL, the URL itself fills the licence line, and the later otherLicenseUrl
    // line is skipped so it does not appear twice. With "Other" and no URL, the table's wording
    // for "Other" is shown.
    const bool other = text_of(licence) == "Other" && !text_of(other_licence).empty();
    add_optional(lines, "라이선스", other ? other_licence : licence,
                 {{"Redistribution_Prohibited", "재배포 금지"},
                  {"CC0", "CC0"},
                  {"CC_BY", "CC BY"},
                  {"CC_BY_NC", "CC BY-NC"},
                  {"CC_BY_SA", "CC BY-SA"},
                  {"CC_BY_NC_SA", "CC BY-NC-SA"},
                  {"CC_BY_ND", "CC BY-ND"},
                  {"CC_BY_NC_ND", "CC BY-NC-ND"},
                  {"Other", "그 밖의 라이선스"}});
    // Three required lines come before the licence, so a size of 3 means add_optional added
    // nothing. Adding or removing a line above means changing this number.
    if (lines.size() == 3) lines.push_back({"라이선스", NOT_GIVEN});
    add_optional(lines, "연락처", member(meta, "contactInformation"));
    add_optional(
        lines, "아바타로 쓸 수 있는 사람", member(meta, "allowedUserName"),
        {{"OnlyAuthor", "만든 사람만"}, {"ExplicitlyLicensedPerson", "따로 허락받은 사람"}, {"Everyone", "누구나"}});
    add_optional(lines, "상업적 이용", member(meta, "commercialUssageName"), allow);
    add_optional(lines, "폭력 표현", member(meta, "violentUssageName"), allow);
    add_optional(lines, "성적 표현", member(meta, "sexualUssageName"), allow);
    add_optional(lines, "그 밖의 허락 조건", member(meta, "otherPermissionUrl"));
    if (!other) add_optional(lines, "그 밖의 라이선스", other_licence);
    return lines;
}

// A meta that is not an object counts as absent, which lets vrm_meta_lines go on to the other
// extension.
const json* meta_of(const json& extensions, const char* extension) {
    const json* vrm = member(extensions, extension);
    const json* meta = vrm ? member(*vrm, "meta") : nullptr;
    return meta && meta->is_object() ? meta : nullptr;
}

// More values than any model's meta holds: names, authors, licence and permissions.
constexpr size_t META_VALUE_LIMIT = 10000;

// Builds only extensions.VRMC_vrm.meta and extensions.VRM.meta, and at most META_VALUE_LIMIT
// values of them: the rest of the JSON (meshes, animations, anything of up to 16 MiB) is read past.
struct MetaOnly {
    // Indexed by depth: inside extensions.VRM.meta it holds "extensions", "VRM" and "meta" at 1, 2
    // and 3. Index 0 stays empty because the root has no key.
    std::vector<std::string> keys; // the member being read at each depth
    size_t kept = 0;
    bool too_large = false;

    // Called by the parser for each event; returning false drops the member or value. Keys of the
    // root object arrive at depth 1, so the three path checks sit at depths 1 to 3, and the
    // contents of meta start at depth 4.
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        const auto at = static_cast<size_t>(depth);
        if (event == json::parse_event_t::key) {
            // Shrinking also forgets the deeper keys of a finished sibling; otherwise an old
            // "meta" at index 3 could make later values look like part of it.
            keys.resize(at + 1);
            keys[at] = parsed.get<std::string>();
            if (at == 1) return keys[1] == "extensions";
            if (at == 2) return keys[2] == "VRMC_vrm" || keys[2] == "VRM";
            if (at == 3) return keys[3] == "meta";
        }
        const bool in_meta = at >= 4 && keys.size() > 3 && keys[1] == "extensions" && keys[3] == "meta";
        // Keys are counted as well as values and opening brackets, so one "title": "A" pair adds 2
        // to kept. Closing events add nothing.
        if (in_meta && event != json::parse_event_t::object_end && event != json::parse_event_t::array_end &&
            ++kept > META_VALUE_LIMIT)
            too_large = true;
        return !too_large;
    }
};

} // namespace

Result<uint32_t> glb_json_length(std::span<const unsigned char> header, uint64_t file_size) {
    using R = Result<uint32_t>;
    if (header.size() < 12 || std::memcmp(header.data(), "glTF", 4) != 0) return R::failure("GLB 파일이 아닙니다");
    // A file that begins with the right magic but ends before byte 20 is reported as cut short,
    // not as another format. The checks below may then read up to offset 19.
    if (header.size() < GLB_HEADER_SIZE || file_size < GLB_HEADER_SIZE) return R::failure("파일이 잘려 있습니다");
    if (glb_u32(header, 4) != 2) return R::failure("지원하지 않는 GLB 버전입니다");
    const uint32_t declared = glb_u32(header, 8);
    // The declared size may be smaller than the file but not larger. This bound lets read_vrm_meta
    // slice the chunk out of memory without another check.
    if (declared < GLB_HEADER_SIZE || declared > file_size) return R::failure("파일이 잘려 있습니다");
    if (std::memcmp(header.data() + 16, "JSON", 4) != 0) return R::failure("GLB의 첫 부분이 JSON이 아닙니다");
    const uint32_t length = glb_u32(header, 12);
    // declared is at least 20 by now, so the subtraction cannot wrap. With declared at 1000, the
    // JSON may take up to 980 bytes.
    if (length > declared - GLB_HEADER_SIZE || length > GLB_JSON_LIMIT)
        return R::failure("JSON 부분의 길이가 파일을 넘습니다");
    return length;
}

Result<std::vector<MetaLine>> vrm_meta_lines(std::string_view text) {
    using R = Result<Lines>;
    if (auto readable = glb_json_readable(text); !readable) return R::failure(readable.error());
    MetaOnly meta_only;
    // std::ref makes the parser report to this meta_only and not to a copy, whose too_large flag
    // would be lost. The last argument makes bad JSON give a discarded value instead of an
    // exception.
    const json document = json::parse(text.begin(), text.end(), std::ref(meta_only), false);
    // Must come before the is_discarded check: once the limit is passed the callback rejects the
    // closing root object too, and the user would be told that the JSON is unreadable.
    if (meta_only.too_large) return R::failure("VRM 정보가 너무 큽니다");
    if (document.is_discarded() || !document.is_object()) return R::failure("JSON 부분을 읽을 수 없습니다");
    const json* extensions = member(document, "extensions");
    // The 1.0 meta wins when a file carries both.
    if (const json* meta = extensions ? meta_of(*extensions, "VRMC_vrm") : nullptr) return vrm1_lines(*meta);
    if (const json* meta = extensions ? meta_of(*extensions, "VRM") : nullptr) return vrm0_lines(*meta);
    return R::failure("VRM 정보가 없습니다");
}

Result<std::vector<MetaLine>> read_vrm_meta(std::span<const unsigned char> glb) {
    // first() requires that many bytes to exist, so a shorter file passes what it has and fails in
    // glb_json_length.
    const Result<uint32_t> length = glb_json_length(glb.first(std::min(glb.size(), GLB_HEADER_SIZE)), glb.size());
    if (!length) return Result<Lines>::failure(length.error());
    return vrm_meta_lines({reinterpret_cast<const char*>(glb.data()) + GLB_HEADER_SIZE, length.value()});
}

Result<std::vector<MetaLine>> read_vrm_meta_file(const std::filesystem::path& path) {
    using R = Result<Lines>;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return R::failure("파일을 열 수 없습니다");
    unsigned char header[GLB_HEADER_SIZE];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // gcount tells how many header bytes were really read, so a short file is not judged by
    // uninitialised bytes of the array.
    const Result<uint32_t> length = glb_json_length(std::span(header, size_t(in.gcount())), size);
    if (!length) return R::failure(length.error());
    std::string text(length.value(), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // The file can shrink after its size was taken; without this check the unread rest of text
    // would be parsed as zero bytes.
    if (size_t(in.gcount()) != text.size()) return R::failure("파일이 잘려 있습니다");
    return vrm_meta_lines(text);
}

} // namespace lumikin
