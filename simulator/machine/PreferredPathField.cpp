/*
 * Carries a logical drive's preferred chassis slot between the machine file and the description,
 * leaving the field out for the first slot.
 */
#include "simulator/machine/PreferredPathField.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr const char FIELD[] = "preferredChassisSlot";
constexpr unsigned FIRST_SLOT = 1;
constexpr unsigned SECOND_SLOT = 2;

} // namespace

void readPreferredPath(JsonFields& fields, LogicalDriveDescription& drive)
{
    // The reader is given only the upper bound, so 0 has to be refused here, once the number has
    // been read.
    if (fields.number(FIELD, drive.preferredChassisSlot, false, SECOND_SLOT) && drive.preferredChassisSlot < FIRST_SLOT)
        fields.problem().report(fields.pathOf(FIELD), "expected 1 or 2");
}

void writePreferredPath(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (drive.preferredChassisSlot != FIRST_SLOT)
        out.member(FIELD, drive.preferredChassisSlot);
}

} // namespace Simulator
