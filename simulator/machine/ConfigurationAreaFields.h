#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `configurationArea` object of a controller (ConfigurationAreaDescription.h)
// and `configurationCopy` text of a drive, written back only when the file gave them. Read the
// controller's object after its drives: it must fit on each of them, and a drive may give its
// own copy only on a controller that keeps an area.
namespace Simulator {

void readConfigurationCopy(JsonFields& fields, DriveConditions& conditions);
class JsonTextWriter;
void writeConfigurationCopy(JsonTextWriter& out, const DriveConditions& conditions);

void readConfigurationArea(JsonFields& fields, ControllerDescription& controller);
void writeConfigurationArea(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
