#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// A controller's `spareActivation`: when a spare stands in, at a drive's failure ("failure")
// or already at its predictive failure ("predictive"). Only a controller with the
// `predictiveSpareRebuild` feature has the choice; without the field it is "predictive".
namespace Simulator {

inline constexpr const char* SPARES_ON_FAILURE = "failure";
inline constexpr const char* SPARES_ON_PREDICTIVE_FAILURE = "predictive";

void readSpareActivation(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
// Written back only when the file gave it or a command changed it.
void writeSpareActivation(JsonTextWriter& out, const ControllerDescription& controller);

// Whether the controller's spares stand in at a predictive failure.
bool predictiveSpareActivation(const ControllerDescription& controller);

} // namespace Simulator
