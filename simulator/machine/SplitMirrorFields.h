#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `splitMirror` object of a logical drive (SplitMirrorDescription.h),
// written back only when the logical drive has one.
namespace Simulator {

void readSplitMirror(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeSplitMirror(JsonTextWriter& out, const LogicalDriveDescription& drive);

} // namespace Simulator
