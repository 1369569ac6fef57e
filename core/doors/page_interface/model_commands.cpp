#include "ground/state/allow_list.h"
#include "command_handlers.h"
#include "readable_files.h"

#include "character/models/glb_check.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "ground/text/path_text.h"
#include "placement/windows/windows.h"

#include <filesystem>
#include <fstream>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

const std::string CANNOT_READ = "파일을 읽을 수 없습니다";
const std::string TOO_BIG = "파일이 너무 큽니다 (512 MiB까지 읽을 수 있습니다)";

// The file's bytes, never more than READ_LIMIT_BYTES of them, or the failure text.
Result<std::vector<unsigned char>> read_bounded(const fs::path& path) {
    using R = Result<std::vector<unsigned char>>;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return R::failure(CANNOT_READ);
    if (size > READ_LIMIT_BYTES) return R::failure(TOO_BIG);
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::failure(CANNOT_READ);
    std::vector<unsigned char> bytes;
    bytes.reserve(size);
    char chunk[1 << 16];
    // The file may grow after its size was read.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + size_t(in.gcount()) > READ_LIMIT_BYTES) return R::failure(TOO_BIG);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) return R::failure(CANNOT_READ);
    return R(std::move(bytes));
}

// Why the stored model cannot be shown, or none when it is a whole VRM file.
std::optional<std::string> unusable_model(const std::string& path) {
    const auto bytes = read_bounded(path_from_text(path));
    if (!bytes) return bytes.error();
    if (Status model = check_vrm_glb(bytes.value()); !model) return model.error();
    return std::nullopt;
}

// The stored model when it is a whole VRM file on disk, else the built-in one: at a page's start
// there is no earlier model to keep, and an empty window would hide the character.
std::string model_to_show(DoorsHost& host, const std::optional<std::string>& stored) {
    if (!stored || !is_model_file(*stored)) return BUILTIN_MODEL;
    const std::optional<std::string> unusable = unusable_model(*stored);
    if (!unusable) return *stored;
    host.diagnostics.diagnostic("저장된 모델 대신 기본 모델을 보여 줍니다: " + *stored + ": " + *unusable);
    return BUILTIN_MODEL;
}

} // namespace

CommandAnswer get_model_command(DoorsHost& host, const std::string& label, const nlohmann::json&) {
    const FennConfig cfg = config_for(host.state, label);
    // The stored path stays, so a model file that comes back or is mended is used again.
    const std::string path = model_to_show(host, cfg.model_path);
    allow_reading(host.state, {path});
    set_model_path(host.state, label, path);
    return CommandAnswer::value(path);
}

CommandAnswer read_file_command(DoorsHost& host, const std::string&, const nlohmann::json& args) {
    const std::string path = args.at("path").get<std::string>();
    if (!is_readable(host.state, path)) return CommandAnswer::fail("허용되지 않은 파일입니다");
    if (path == BUILTIN_MODEL) return CommandAnswer::data({host.builtin_model.begin(), host.builtin_model.end()});
    // A listed link may have been pointed elsewhere since: what is read must still be a model or a motion.
    if (!is_model_file(path) && !is_motion_file(path)) return CommandAnswer::fail(CANNOT_READ);
    auto bytes = read_bounded(path_from_text(path));
    if (!bytes) return CommandAnswer::fail(bytes.error());
    return CommandAnswer::data(std::move(bytes.value()));
}

CommandAnswer list_motions_command(DoorsHost& host, const std::string&, const nlohmann::json& args) {
    const std::string path = args.at("path").get<std::string>();
    nlohmann::json motions = nlohmann::json::object();
    if (path == BUILTIN_MODEL || !is_readable(host.state, path)) return CommandAnswer::value(motions);
    const fs::path folder = path_from_text(path).parent_path();
    if (folder.empty()) return CommandAnswer::value(motions);

    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return CommandAnswer::value(motions);
    for (auto it = entries; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // A name without a UTF-8 spelling is left out: the page could not ask for it back.
        const std::optional<std::string> file_name = utf8_text_of(it->path().filename());
        const std::optional<std::string> entry_path = utf8_text_of(it->path());
        if (!file_name || !entry_path || !has_extension(*file_name, "vrma")) continue;
        // Folders, unreadable entries and links to anything but a motion file.
        if (!is_motion_file(*entry_path)) continue;
        motions[file_name->substr(0, file_name->rfind('.'))] = *entry_path;
    }
    std::vector<std::string> listed;
    for (const auto& value : motions) listed.push_back(value.get<std::string>());
    allow_reading(host.state, listed);
    return CommandAnswer::value(motions);
}

CommandAnswer get_brightness_command(DoorsHost& host, const std::string&, const nlohmann::json& args) {
    return CommandAnswer::value(brightness_for(host.state, args.at("path").get<std::string>()));
}

} // namespace lumikin
