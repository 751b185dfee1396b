#include "simulator/machine/DriveFailureFields.h"

namespace Simulator {

namespace {

constexpr char FAILED_BY_COMMAND[] = "failedByCommand";

} // namespace

void readDriveFailure(JsonFields& fields, PhysicalDriveDescription& drive)
{
    fields.flag(FAILED_BY_COMMAND, drive.failedByCommand);
}

void writeDriveFailure(nlohmann::ordered_json& value, const PhysicalDriveDescription& drive)
{
    if (drive.failedByCommand)
        value[FAILED_BY_COMMAND] = true;
}

} // namespace Simulator
