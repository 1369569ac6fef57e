#pragma once
// The file dialog the user picks a model file in.
#include <functional>
#include <optional>
#include <string>

namespace lumikin {

class ModelDialog {
public:
    virtual ~ModelDialog() = default;
    // It opens in `folder`, or in the user's home folder when there is none. It does not block;
    // its answer comes to `done` later.
    virtual void open_model_dialog(const std::optional<std::string>& folder,
                                   std::function<void(std::optional<std::string> path)> done) = 0;
};

} // namespace lumikin
