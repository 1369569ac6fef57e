#include "model_files.h"

#include "catalogue.h"
#include "character/models/glb_check.h"
#include "ground/text/path_text.h"

#include <array>
#include <fstream>

namespace lumikin {

std::optional<std::filesystem::path> model_file_path(CharacterHost& host, const std::string& id) {
    if (!is_valid_gallery_id(id)) return std::nullopt;
    const std::optional<std::filesystem::path> folder = host.folders.models_folder();
    if (!folder) return std::nullopt;
    return *folder / (id + ".vrm");
}

std::optional<std::string> model_source(CharacterHost& host, const std::string& id) {
    if (id == BUILTIN_GALLERY_ID) return std::string(BUILTIN_MODEL);
    const std::optional<std::filesystem::path> path = model_file_path(host, id);
    if (!path) return std::nullopt;
    return text_from_path(*path);
}

bool is_downloaded(CharacterHost& host, const GalleryModel& model) {
    if (model.id == BUILTIN_GALLERY_ID) return true;
    const std::optional<std::filesystem::path> path = model_file_path(host, model.id);
    if (!path) return false;
    std::error_code ec;
    const uintmax_t length = std::filesystem::file_size(*path, ec);
    if (ec || length == 0) return false;
    if (model.size != 0) return model.size == length;
    // Without a size to compare, the file's own header must give its length: a file cut short
    // or one that is no model does not count as downloaded.
    std::array<unsigned char, GLB_FILE_HEADER_SIZE> header{};
    std::ifstream in(*path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    return in && glb_header_fits(header, length);
}

} // namespace lumikin
