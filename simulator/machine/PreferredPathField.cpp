#include "simulator/machine/PreferredPathField.h"

namespace Simulator {

namespace {

constexpr const char FIELD[] = "preferredChassisSlot";
constexpr unsigned FIRST_SLOT = 1;
constexpr unsigned SECOND_SLOT = 2;

} // namespace

void readPreferredPath(JsonFields& fields, LogicalDriveDescription& drive)
{
    if (fields.number(FIELD, drive.preferredChassisSlot, false, SECOND_SLOT) && drive.preferredChassisSlot < FIRST_SLOT)
        fields.problem().report(fields.pathOf(FIELD), "expected 1 or 2");
}

void writePreferredPath(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    if (drive.preferredChassisSlot != FIRST_SLOT)
        value[FIELD] = drive.preferredChassisSlot;
}

} // namespace Simulator
