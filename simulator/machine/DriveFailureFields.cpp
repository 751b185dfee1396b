/*
 * Carries a drive's `failedByCommand` flag between its description and the machine file.
 */
#include "simulator/machine/DriveFailureFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

// The reader and the writer share this name, so a written flag is found again on reading.
constexpr char FAILED_BY_COMMAND[] = "failedByCommand";

} // namespace

void readDriveFailure(JsonFields& fields, PhysicalDriveDescription& drive)
{
    fields.flag(FAILED_BY_COMMAND, drive.failedByCommand);
}

void writeDriveFailure(JsonTextWriter& out, const PhysicalDriveDescription& drive)
{
    if (drive.failedByCommand)
        out.member(FAILED_BY_COMMAND, true);
}

} // namespace Simulator
