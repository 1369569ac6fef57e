#include "catalogue.h"
#include "gallery.h"
#include "character/models/glb_check.h"
#include "character/models/model_choice.h"
#include "ground/settings/durable_file.h"
#include "ground/text/path_text.h"
#include "placement/windows/windows.h"

#include <filesystem>
#include <string_view>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

// Fetches the model, checks that it is a GLB file and puts it in place whole or not at all:
// a file already at `destination` is replaced only by a complete, checked download.
Status fetch_and_store(CharacterHost& host, const GalleryModel& model, const std::string& destination) {
    const std::string url = gallery_base_url(host.updater_endpoint) + "models/" + model.id + ".vrm";
    const Result<Bytes> body = host.network.fetch_limited(url, DOWNLOAD_TIMEOUT, GALLERY_MODEL_LIMIT);
    if (!body) return Status::failure(body.error());
    const Bytes& bytes = body.value();
    if (auto model_file = check_vrm_glb(bytes); !model_file) return model_file;
    const fs::path path = path_from_text(destination);
    const fs::path folder = path.parent_path();
    if (folder.empty()) return Status::failure("저장 폴더가 없습니다");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Status::failure(ec.message());
    fs::path temporary = path;
    temporary.replace_extension(".vrm.part");
    return replace_file_durably(path, as_chars(bytes), temporary);
}

} // namespace

void download_model(CharacterHost& host, const std::string& label, const GalleryModel& model,
                    const std::string& destination) {
    const Status stored = fetch_and_store(host, model, destination);
    {
        std::lock_guard guard(host.gallery_state.downloading.lock);
        host.gallery_state.downloading.value.erase(model.id);
    }
    host.windows.emit_event(label, "notice", "");
    if (stored) {
        // A character closed meanwhile keeps no settings record, so nothing may bring one back.
        if (is_open_character_window(host, label)) apply_model(host, label, destination);
        return;
    }
    host.diagnostics.diagnostic("캐릭터를 받을 수 없습니다 (" + model.id + "): " + stored.error());
    host.messages.show_message(MessageKind::Warning, "캐릭터 모음",
                               "캐릭터를 받지 못했습니다.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.");
}

} // namespace lumikin
