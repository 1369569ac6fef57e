#pragma once
// The only ways a character's runtime record is read and changed, each under the runtime lock.
// Reads never create a record, so a closed character's record does not come back.
#include "ground/geometry.h"

#include <optional>
#include <string>

namespace lumikin {

struct GroundState;

// The highest foot ratio a page may report: feet in the window's lower half.
inline constexpr double FOOT_RATIO_MAX = 0.5;

// What the host knows of a character window while it is open; never saved.
struct FennRuntime {
    std::optional<PointF> drag_offset; // cursor minus window position at the grab
    std::optional<std::string> model_path;
    double foot_ratio = 0;
    bool revealed = false;    // the window has been seen since it opened
    bool placed_anew = false; // moved by the host since its wander last looked
};

std::optional<std::string> model_path_of(GroundState& state, const std::string& label);
// The model the window shows from now on.
void set_model_path(GroundState& state, const std::string& label, const std::string& path);

// 0 before the page reports one.
double foot_ratio_of(GroundState& state, const std::string& label);
// Stores the ratio and answers the one it replaces.
double exchange_foot_ratio(GroundState& state, const std::string& label, double ratio);

std::optional<PointF> drag_offset_of(GroundState& state, const std::string& label);
void set_drag_offset(GroundState& state, const std::string& label, PointF offset);
// Drops a held offset and tells whether there was one; creates no record.
bool take_drag_offset(GroundState& state, const std::string& label);

// The window has just opened: nothing is known of it yet and it is not seen. A label the system's
// close left a record for starts afresh too.
void start_runtime(GroundState& state, const std::string& label);
// Marks the window seen and tells whether it was unseen until now.
bool take_first_reveal(GroundState& state, const std::string& label);

// The host moved the window elsewhere: whatever its wander was doing starts afresh.
void mark_placed_anew(GroundState& state, const std::string& label);
// Tells whether the window was placed anew since the last ask; creates no record.
bool take_placed_anew(GroundState& state, const std::string& label);

void forget_runtime(GroundState& state, const std::string& label);

} // namespace lumikin
