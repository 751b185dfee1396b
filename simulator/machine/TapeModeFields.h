#pragma once

#include "simulator/machine/DriveConditions.h"
#include "simulator/machine/JsonFields.h"

// The machine file's field of a tape drive's disaster-recovery mode, `"disasterRecoveryMode"`:
// `"enabled"` or `"disabled"`; without it the drive has no such mode.
namespace Simulator {

void readTapeMode(JsonFields& fields, TapeConditions& conditions);
class JsonTextWriter;
// Writes the field back only for a drive that has the mode.
void writeTapeMode(JsonTextWriter& out, const TapeConditions& conditions);

} // namespace Simulator
