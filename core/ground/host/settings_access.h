#pragma once
// The only ways settings change: each change is saved at once, under the settings lock.
#include "ground_host.h"

#include <functional>

namespace lumikin {

FennConfig config_for(GroundState& state, const std::string& label);
// A save failure goes to the diagnostic output; the change stays in memory either way.
void update_config(GroundHost& host, const std::string& label, const std::function<void(FennConfig&)>& change);
// Stores the record only when the label has none yet (and saves only then).
void add_config(GroundHost& host, const std::string& label, const FennConfig& record);
void remove_config(GroundHost& host, const std::string& label);
double brightness_for(GroundState& state, const std::optional<std::string>& model_path);
void set_brightness(GroundHost& host, const std::string& model_path, double factor);

} // namespace lumikin
