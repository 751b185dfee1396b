#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `"record"` object of a logical drive (VolumeRecordDescription): the
// configuration-record settings the controller was told when the drive was configured,
// `"signature"` as hexadecimal text and the others as numbers. Written back only with the
// settings that are not zero. Beside it `"arrayAccelerator"`, whether the controller's cache
// serves the logical drive (default true), written back only when false.
namespace Simulator {

void readVolumeRecord(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeVolumeRecord(JsonTextWriter& out, const LogicalDriveDescription& drive);

} // namespace Simulator
