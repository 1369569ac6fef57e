/*
 * Turns the settings document between JSON text and a Settings value, and saves it. Reading runs
 * parse_strict over the whole text, then read_fenns and read_brightness; the first problem met
 * ends the read with a dotted path to the bad spot, and parse_settings then falls back to empty
 * settings. Writing goes the other way: document builds an ordered tree, append_value prints it
 * and save_settings hands the text to the durable file replacement. The MEMBERS table serves both
 * directions, so the keys read and the keys written stay the same.
 */
#include "settings.h"

#include "durable_file.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace lumikin {
namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// Reading: each returns false when the value has the wrong JSON type or range.

template <class Int>
bool read_integer(const json& v, Int& out) {
    // Unsigned values come first because the library also counts them as integers, and one above
    // the int64_t range would not survive the signed read below. For a uint32_t, 4294967295 is
    // taken and 4294967296 is refused. A float such as 5.0 matches neither branch and fails.
    if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(n);
        return true;
    }
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        // For an unsigned target the minimum is 0, so -1 is refused here. The casts are exact for
        // the 32-bit types used in this file; a 64-bit unsigned target would turn its maximum into
        // -1.
        if (n < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            n > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(n);
        return true;
    }
    return false;
}

bool read_bool(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool read_text(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool read_optional_text(const json& v, std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    // On a wrong type this leaves an empty text in `out`; that does no harm because read_fenns
    // drops the whole record when a read fails.
    return read_text(v, out.emplace());
}

bool read_position(const json& v, std::optional<Position>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_array() || v.size() != 2) return false;
    // Filled apart from `out`, so a half-valid pair such as [10, 2.5] changes nothing.
    Position p;
    if (!read_integer(v[0], p.x) || !read_integer(v[1], p.y)) return false;
    out = p;
    return true;
}

// A number that was not finite is saved as null; reading null back as the default keeps
// the program's own files loadable instead of discarding the whole document.
bool read_saved_number(const json& v, double& out, double fallback) {
    if (v.is_null()) {
        out = fallback;
        return true;
    }
    // Whole numbers count too: 288 reads as 288.0.
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

bool read_size(const json& v, FennConfig& c) {
    // Both keys must be there, though either may be null. The test has to come before the lookups
    // below, since indexing a const object with a missing key is undefined in this library.
    if (!v.is_object() || !v.contains("width") || !v.contains("height")) return false;
    const FennConfig defaults;
    return read_saved_number(v["width"], c.width, defaults.width) &&
           read_saved_number(v["height"], c.height, defaults.height);
}

// What a value must be, for the reason a malformed document gives.
const char* const MUST_BE_NUMBER = "숫자여야 합니다";
const char* const MUST_BE_BOOLEAN = "true나 false여야 합니다";
const char* const MUST_BE_OBJECT = "객체여야 합니다";

// The members of a record, in the order they are written.
struct Member {
    // Points at a string literal; it is both the key looked up in the file and the key written.
    const char* key;
    const char* must_be;
    // A plain function pointer, so a row's lambda cannot capture anything. False makes read_record
    // report `must_be` under this key.
    bool (*read)(const json&, FennConfig&);
    ordered_json (*write)(const FennConfig&);
};

// A new member needs a field in FennConfig and one row here, whose two functions must use the same
// field. Moving a row changes the order in the saved file and which of several problems is
// reported first, but not what can be read.
const Member MEMBERS[] = {
    {"modelPath", "문자열이나 null이어야 합니다",
     [](const json& v, FennConfig& c) { return read_optional_text(v, c.model_path); },
     [](const FennConfig& c) { return c.model_path ? ordered_json(*c.model_path) : ordered_json(nullptr); }},
    {"position", "null이거나 32비트 정수 두 개의 배열이어야 합니다",
     [](const json& v, FennConfig& c) { return read_position(v, c.position); },
     [](const FennConfig& c) {
         return c.position ? ordered_json::array({c.position->x, c.position->y}) : ordered_json(nullptr);
     }},
    {"size", "숫자 width와 height를 가진 객체여야 합니다", read_size,
     [](const FennConfig& c) {
         // The library makes an object of a braced list whose elements are all pairs starting with
         // a text; the ordered type then keeps width before height.
         return ordered_json{{"width", c.width}, {"height", c.height}};
     }},
    {"opacity", MUST_BE_NUMBER,
     [](const json& v, FennConfig& c) { return read_saved_number(v, c.opacity, FennConfig{}.opacity); },
     [](const FennConfig& c) { return ordered_json(c.opacity); }},
    {"hoverReveal", MUST_BE_BOOLEAN, [](const json& v, FennConfig& c) { return read_bool(v, c.hover_reveal); },
     [](const FennConfig& c) { return ordered_json(c.hover_reveal); }},
    {"viewMode", "문자열이어야 합니다", [](const json& v, FennConfig& c) { return read_text(v, c.view_mode); },
     [](const FennConfig& c) { return ordered_json(c.view_mode); }},
    {"idleActions", MUST_BE_BOOLEAN, [](const json& v, FennConfig& c) { return read_bool(v, c.idle_actions); },
     [](const FennConfig& c) { return ordered_json(c.idle_actions); }},
    {"wander", MUST_BE_BOOLEAN, [](const json& v, FennConfig& c) { return read_bool(v, c.wander); },
     [](const FennConfig& c) { return ordered_json(c.wander); }},
    {"wanderMinutes", "0 이상의 32비트 정수여야 합니다",
     [](const json& v, FennConfig& c) { return read_integer(v, c.wander_minutes); },
     [](const FennConfig& c) { return ordered_json(c.wander_minutes); }},
    {"wanderOnWindows", MUST_BE_BOOLEAN, [](const json& v, FennConfig& c) { return read_bool(v, c.wander_on_windows); },
     [](const FennConfig& c) { return ordered_json(c.wander_on_windows); }},
};

// Why a document is discarded: where in it, and what is wrong there.
using Problem = std::optional<std::string>;

// Joins the keys with dots: {"fenns", "a", "size"} gives "fenns.a.size: " followed by `what`.
Problem problem_at(const std::vector<std::string>& where, const std::string& what) {
    std::string text;
    for (const std::string& key : where) text += (text.empty() ? "" : ".") + key;
    return text + ": " + what;
}

// Looks up the known keys only, so an unknown key in the file is ignored and a missing one leaves
// the default in `config`.
Problem read_record(const json& v, const std::string& label, FennConfig& config) {
    if (!v.is_object()) return problem_at({"fenns", label}, MUST_BE_OBJECT);
    for (const Member& member : MEMBERS) {
        auto it = v.find(member.key);
        if (it != v.end() && !member.read(*it, config)) return problem_at({"fenns", label, member.key}, member.must_be);
    }
    return std::nullopt;
}

Problem read_fenns(const json& v, Settings& out) {
    if (!v.is_object()) return problem_at({"fenns"}, MUST_BE_OBJECT);
    for (const auto& [label, record] : v.items()) {
        // A fresh record for each label, so a missing member gets the default and not the value of
        // the record before.
        FennConfig config;
        if (Problem problem = read_record(record, label, config)) return problem;
        out.fenns.emplace(label, std::move(config));
    }
    return std::nullopt;
}

Problem read_brightness(const json& v, Settings& out) {
    if (!v.is_object()) return problem_at({"brightness"}, MUST_BE_OBJECT);
    for (const auto& [model_path, factor] : v.items()) {
        if (factor.is_null()) continue; // saved from a factor that was not finite: no entry, factor 1
        if (!factor.is_number()) return problem_at({"brightness", model_path}, MUST_BE_NUMBER);
        // Zero and negative factors are stored as they are; brightness_in answers 1 for them.
        out.brightness[model_path] = factor.get<double>();
    }
    return std::nullopt;
}

// Parses one JSON value with nothing but whitespace around it; the problem when it is not valid
// JSON or any object in it names a member twice (the library would keep only the last).
Result<json> parse_strict(const std::string& text) {
    // The keys met so far in each open object or array (none for an array), and the last one.
    struct Open {
        std::set<std::string> keys;
        std::string key;
        bool object = false;
    };
    // The innermost open container is last. Each object remembers its latest key, so the stack
    // spells the path to the spot being parsed.
    std::vector<Open> open;
    Problem duplicate;
    auto watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start: open.push_back({{}, {}, true}); break;
        case json::parse_event_t::array_start: open.push_back({}); break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end: open.pop_back(); break;
        case json::parse_event_t::key:
            // A key arrives after the start of its object and before its value, so the top of the
            // stack is the object that owns it.
            open.back().key = parsed.get<std::string>();
            // The insert fails when the key was met before in this same object; equal keys in
            // different objects are fine. Only the first duplicate is kept.
            if (!open.back().keys.insert(open.back().key).second && !duplicate) {
                std::vector<std::string> where;
                // Goes from the outermost object inwards: a second "size" in record "a" gives
                // fenns.a.size. Arrays hold no key and are left out of the path.
                for (const Open& o : open)
                    if (o.object) where.push_back(o.key);
                duplicate = problem_at(where, "두 번 나옵니다");
            }
            break;
        default: break;
        }
        // False would make the library drop the value just parsed from the document.
        return true;
    };
    try {
        json doc = json::parse(text, watch);
        // Looked at only once the parse has succeeded, so a syntax error anywhere in the text is
        // reported in preference to a duplicate.
        if (duplicate) return Result<json>::failure(*duplicate);
        return doc;
    } catch (const json::parse_error& e) {
        return Result<json>::failure("JSON으로 읽을 수 없습니다 (" + std::to_string(e.byte) + "번째 바이트)");
    } catch (const json::out_of_range&) {
        // The library throws this for a number no double can hold, such as 1e999.
        return Result<json>::failure("JSON의 수가 너무 큽니다");
    }
}

// Writing.

std::string float_text(double v) {
    // JSON has no form for infinity or NaN. Null is what read_saved_number and read_brightness
    // accept in their place.
    if (!std::isfinite(v)) return "null";
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // conversion cannot run out of room and its error code is not looked at.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    std::string text(buffer, end);
    // Keeps a whole number recognisable as a float: 288 becomes 288.0, while 0.5 and 1e+20 stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string scalar_text(const ordered_json& v) {
    if (v.is_number_float()) return float_text(v.get<double>());
    // Invalid UTF-8 in a text is replaced rather than thrown: a save must never crash.
    return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void append_value(const ordered_json& v, int depth, std::string& out);

// Prints one item per line with two spaces for each level; `append_item` writes the item itself.
// At depth 0 the items are indented by 2 and the closing sign by 0.
template <class Items, class AppendItem>
void append_block(char open, char close, const Items& items, int depth, std::string& out, AppendItem append_item) {
    out += open;
    // An empty container stays on one line, as {} or [].
    if (items.begin() == items.end()) {
        out += close;
        return;
    }
    const std::string inner(2 * (depth + 1), ' ');
    bool first = true;
    for (const auto& item : items) {
        out += first ? "\n" : ",\n";
        first = false;
        out += inner;
        append_item(item);
    }
    out += '\n';
    out.append(2 * depth, ' ');
    out += close;
}

// Recurses one level deeper for each container. A position sits at depth 3 (document, fenns,
// record, position), so its two numbers are indented by 8 spaces and its closing bracket by 6.
void append_value(const ordered_json& v, int depth, std::string& out) {
    if (v.is_object()) {
        append_block('{', '}', v.items(), depth, out, [&](const auto& member) {
            // The key goes through the same path as a text value, which quotes and escapes it and
            // replaces invalid UTF-8.
            out += scalar_text(ordered_json(member.key()));
            out += ": ";
            append_value(member.value(), depth + 1, out);
        });
    } else if (v.is_array()) {
        append_block('[', ']', v, depth, out,
                     [&](const ordered_json& element) { append_value(element, depth + 1, out); });
    } else {
        out += scalar_text(v);
    }
}

ordered_json document(const Settings& settings) {
    // Made an object explicitly: a default value is null, which would be written when there are no
    // records and then refused by read_fenns.
    ordered_json fenns = ordered_json::object();
    for (const auto& [label, config] : settings.fenns) {
        ordered_json record = ordered_json::object();
        for (const Member& member : MEMBERS) record[member.key] = member.write(config);
        fenns[label] = std::move(record);
    }
    ordered_json brightness = ordered_json::object();
    // Follows the unordered map, so the order of these entries is not fixed, unlike the records
    // above.
    for (const auto& [model_path, factor] : settings.brightness) brightness[model_path] = factor;
    return ordered_json{{"fenns", std::move(fenns)}, {"brightness", std::move(brightness)}};
}

} // namespace

// Both top-level members are optional and others are ignored, so {} gives empty settings, while an
// empty text is a parse failure.
Result<Settings> read_settings_text(const std::string& text) {
    using R = Result<Settings>;
    // The JSON reader takes a NUL byte for the end of its input and would ignore what follows.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        return R::failure("JSON으로 읽을 수 없습니다 (" + std::to_string(nul + 1) + "번째 바이트)");
    auto doc = parse_strict(text);
    if (!doc) return R::failure(doc.error());
    if (!doc.value().is_object()) return R::failure("문서가 " + std::string(MUST_BE_OBJECT));
    Settings settings;
    if (auto it = doc.value().find("fenns"); it != doc.value().end())
        if (Problem problem = read_fenns(*it, settings)) return R::failure(*problem);
    if (auto it = doc.value().find("brightness"); it != doc.value().end())
        if (Problem problem = read_brightness(*it, settings)) return R::failure(*problem);
    return settings;
}

Settings parse_settings(const std::string& text) {
    auto read = read_settings_text(text);
    return read ? std::move(read.value()) : Settings{};
}

// Not an exact round trip for non-finite numbers: an opacity of NaN comes back as the default 1,
// and such a brightness entry is gone.
std::string serialize_settings(const Settings& settings) {
    std::string text;
    append_value(document(settings), 0, text);
    return text;
}

Status save_settings(const std::filesystem::path& path, const Settings& settings) {
    std::error_code ec;
    // A bare file name has no folder to create, and an empty path would be an error here. A folder
    // that already exists is not one.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Status::failure("설정 폴더를 만들 수 없습니다: " + ec.message());
    Status written = replace_file_durably(path, serialize_settings(settings));
    if (!written) return Status::failure("설정을 저장할 수 없습니다: " + written.error());
    return {};
}

double brightness_in(const Settings& settings, const std::string& model_path) {
    auto it = settings.brightness.find(model_path);
    // NaN is not <= 0 by comparison, so the finite test is what catches it.
    if (it == settings.brightness.end() || !std::isfinite(it->second) || it->second <= 0) return 1;
    return it->second;
}

} // namespace lumikin
