#pragma once

#include "simulator/machine/DriveConditions.h"
#include "simulator/machine/JsonFields.h"

// The machine file's field of a drive's physical block, `"physicalBlockSize"`: a power of two
// from 512 B to 32 KiB; without it 512 B, the logical block. Written back only for a larger block.
namespace Simulator {

void readPhysicalBlockSize(JsonFields& fields, DriveConditions& conditions);
class JsonTextWriter;
void writePhysicalBlockSize(JsonTextWriter& out, const DriveConditions& conditions);

} // namespace Simulator
