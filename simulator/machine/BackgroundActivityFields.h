#pragma once

#include <nlohmann/json.hpp>

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// A controller's `backgroundActivityPaused`: true while Pause Background Activity holds its
// background work. Written back only while it is true.
namespace Simulator {

void readBackgroundActivity(JsonFields& fields, ControllerDescription& controller);
void writeBackgroundActivity(nlohmann::ordered_json& value, const ControllerDescription& controller);

} // namespace Simulator
