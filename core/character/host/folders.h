#pragma once
// The per-user folders a character's files live in.
#include <filesystem>
#include <optional>

namespace lumikin {

class Folders {
public:
    virtual ~Folders() = default;
    // Where downloaded gallery models live, or none when the per-user data folder is unknown.
    virtual std::optional<std::filesystem::path> models_folder() = 0;
};

} // namespace lumikin
