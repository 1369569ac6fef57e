/*
 * Answers the pages' requests for model files, the motions beside them and their brightness. What
 * may be read rests on a list of allowed paths in the host's state: get_model_command adds a
 * window's model, list_motions_command adds the motions next to a readable model, and
 * read_file_command refuses a path that is_readable turns down. A page therefore gets its model's
 * path first, and lists motions before it reads one.
 */
#include "allow_list.h"
#include "command_handlers.h"

#include "../path_text.h"
#include "../settings/settings_access.h"
#include "../windows/windows.h"
#include "../windows/fenn_runtime.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

bool is_file(const std::string& path) {
    // The error code keeps the file query from throwing; a path that cannot be examined counts as
    // no file.
    std::error_code ec;
    return fs::is_regular_file(path_from_text(path), ec);
}

std::optional<std::vector<unsigned char>> read_whole_file(const std::string& path) {
    // Folders are kept out here because some platforms let a stream open them. An empty file still
    // gives an empty vector, not nullopt.
    if (!is_file(path)) return std::nullopt;
    std::ifstream in(path_from_text(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Only ASCII capitals are folded, whatever the locale: "VRMA" matches, "vrm" fails on its length.
bool is_motion_extension(const std::string& ext) {
    static constexpr char expected[] = "vrma";
    if (ext.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

} // namespace

CommandAnswer get_model_command(Host& host, const std::string& label, const nlohmann::json&) {
    const FennConfig cfg = config_for(host.state, label);
    // The stored path stays, so a model file that comes back is used again.
    const std::string path = cfg.model_path && is_file(*cfg.model_path) ? *cfg.model_path : BUILTIN_MODEL;
    allow_reading(host.state, {path});
    set_model_path(host.state, label, path);
    return CommandAnswer::value(path);
}

CommandAnswer read_file_command(Host& host, const std::string&, const nlohmann::json& args) {
    const std::string path = args.at("path").get<std::string>();
    if (!is_readable(host.state, path)) return CommandAnswer::fail("허용되지 않은 파일입니다");
    // The built-in model is a name, not a place on disk, so its bytes come from the host's memory.
    if (path == BUILTIN_MODEL)
        return CommandAnswer::data({host.builtin_model.begin(), host.builtin_model.end()});
    auto bytes = read_whole_file(path);
    if (!bytes) return CommandAnswer::fail("파일을 읽을 수 없습니다");
    return CommandAnswer::data(std::move(*bytes));
}

CommandAnswer list_motions_command(Host& host, const std::string&, const nlohmann::json& args) {
    const std::string path = args.at("path").get<std::string>();
    nlohmann::json motions = nlohmann::json::object();
    // A refused path, a missing folder and an unreadable one all answer an empty object, not an
    // error, so the page can go on without motions.
    if (path == BUILTIN_MODEL || !is_readable(host.state, path)) return CommandAnswer::value(motions);
    const fs::path folder = path_from_text(path).parent_path();
    if (folder.empty()) return CommandAnswer::value(motions);

    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return CommandAnswer::value(motions);
    // increment reports a failure through `ec` instead of throwing, and the motions found before
    // it are still answered.
    for (auto it = entries; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code status_ec;
        if (!it->is_regular_file(status_ec)) continue; // folders and unreadable entries
        const std::string file_name = text_from_path(it->path().filename());
        const size_t dot = file_name.rfind('.');
        if (dot == std::string::npos || !is_motion_extension(file_name.substr(dot + 1))) continue;
        // Split at the last dot, so "wave.slow.vrma" is listed as "wave.slow". When two files give
        // the same name, the one met later stays.
        motions[file_name.substr(0, dot)] = text_from_path(it->path());
    }
    std::vector<std::string> listed;
    // Taken from the finished object, so that the paths made readable are exactly those answered.
    for (const auto& value : motions) listed.push_back(value.get<std::string>());
    allow_reading(host.state, listed);
    return CommandAnswer::value(motions);
}

CommandAnswer get_brightness_command(Host& host, const std::string&, const nlohmann::json& args) {
    return CommandAnswer::value(brightness_for(host.state, args.at("path").get<std::string>()));
}

} // namespace lumikin
