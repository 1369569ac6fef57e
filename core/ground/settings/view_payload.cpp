/*
 * Builds the page's view data; a non-finite opacity becomes null, and a mode other than "face"
 * becomes "full".
 */
#include "view_payload.h"

#include <cmath>

namespace lumikin {

nlohmann::json view_payload(const FennConfig& cfg) {
    return {{"opacity", std::isfinite(cfg.opacity) ? nlohmann::json(cfg.opacity) : nlohmann::json(nullptr)},
            {"hoverReveal", cfg.hover_reveal},
            {"mode", cfg.face_view() ? "face" : "full"}};
}

} // namespace lumikin
