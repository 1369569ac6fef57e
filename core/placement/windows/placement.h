#pragma once
// Where a character window must be for its feet to rest on a surface, and the floor magnet.
#include "placement/host/placement_host.h"

namespace lumikin {

// Logical pixels within which a dragged window snaps onto the floor.
inline constexpr double FLOOR_MAGNET_LOGICAL = 40;
// Logical pixels within which feet above or below the floor count as standing on it.
inline constexpr double FLOOR_SLACK_LOGICAL = 12;

int32_t stand_y(int32_t surface_y, int32_t h, double f);
int32_t feet_y(int32_t y, int32_t h, double f);
int32_t floor_y(const Rect& work, int32_t h, double f);
// The floor magnet of the window, physical pixels: trunc(40 × s).
int32_t floor_magnet(PlacementHost& host, const std::string& label);
// floor_y when raw_y lies within the magnet of it, else raw_y (raw_y when the work area is unreadable).
int32_t snap_to_floor(PlacementHost& host, const std::string& label, int32_t raw_y, int32_t h);

} // namespace lumikin
