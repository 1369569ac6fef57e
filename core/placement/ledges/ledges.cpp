#include "ledges.h"

#include <algorithm>
#include <cstdlib>

namespace lumikin {
namespace {

// Top edges this close to the work area's top or bottom, and windows lower than this, give no
// ledge. Physical pixels, not scaled.
constexpr int64_t EDGE_MARGIN = 40;
constexpr int64_t MIN_HEIGHT = 80;
constexpr double MIN_WIDTH = 220; // scaled

struct Piece {
    int64_t a, b; // half-open [a, b)
};

// What is left of each piece once [ga, gb) is cut out; the left remainder comes first.
std::vector<Piece> cut(const std::vector<Piece>& pieces, int64_t ga, int64_t gb) {
    std::vector<Piece> out;
    for (const Piece& p : pieces) {
        if (!(p.a < gb && ga < p.b)) {
            out.push_back(p);
            continue;
        }
        if (p.a < ga) out.push_back({p.a, ga});
        if (gb < p.b) out.push_back({gb, p.b});
    }
    return out;
}

} // namespace

std::vector<Ledge> build_ledges(const std::vector<FrameRect>& frames, const Rect& work, double s) {
    std::vector<Ledge> ledges;
    const int64_t min_width = trunc_i32(MIN_WIDTH * s);
    const int64_t work_left = work.x, work_right = int64_t(work.x) + work.width;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRect& f = frames[i];
        if (f.y < work.y + EDGE_MARGIN || f.y > int64_t(work.y) + work.height - EDGE_MARGIN || f.height < MIN_HEIGHT)
            continue;
        std::vector<Piece> pieces{{f.x, int64_t(f.x) + f.width}};
        // Every window in front whose body covers this top row hides that part of it.
        for (size_t j = 0; j < i && !pieces.empty(); ++j) {
            const FrameRect& g = frames[j];
            if (g.y <= f.y && f.y < int64_t(g.y) + g.height) pieces = cut(pieces, g.x, int64_t(g.x) + g.width);
        }
        for (const Piece& p : pieces) {
            const int64_t left = std::max(p.a, work_left), right = std::min(p.b, work_right);
            if (right - left >= min_width) ledges.push_back({saturate_i32(left), saturate_i32(right), f.y});
        }
    }
    return ledges;
}

std::optional<Ledge> find_ledge(const std::vector<Ledge>& ledges, int32_t x, int32_t y, int32_t tolerance) {
    std::optional<Ledge> best;
    int64_t best_distance = 0;
    for (const Ledge& l : ledges) {
        const int64_t distance = std::llabs(int64_t(l.y) - y);
        if (!l.spans(x) || distance > tolerance) continue;
        if (!best || distance < best_distance) {
            best = l;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace lumikin
