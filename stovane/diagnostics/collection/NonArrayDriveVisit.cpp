/*
 * Records the identity of a drive that is not behind an array controller from its published
 * attributes, and adds the wear gauge when its interface is a solid-state one.
 */
#include "diagnostics/collection/NonArrayDriveVisit.h"

#include "diagnostics/DumpSSDWearGauge.h"
#include "diagnostics/collection/AttributeInfoRecord.h"
#include "interface/StorageModNames.h"

namespace Diagnostics {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

// The interface values all begin with "ATTR_VALUE_INTERFACE_"; the member shows the rest.
constexpr std::size_t INTERFACE_PREFIX_LENGTH = 21;

// The third value, given for the interface alone, is the count of leading characters to drop; the
// other rows show their attribute whole.
constexpr AttributeInfoMember DRIVE_INFO_MEMBERS[] = {
    {"Interface", Drive::ATTR_NAME_INTERFACE, INTERFACE_PREFIX_LENGTH},
    {"WWID", Drive::ATTR_NAME_WWID},
    {"DriveModel", Drive::ATTR_NAME_DRIVE_MODEL},
    {"SerialNumber", Drive::ATTR_NAME_SERIAL_NUMBER},
    {"FirmwareRevision", Drive::ATTR_NAME_FIRMWARE_REVISION},
    {"TotalBlocks", Drive::ATTR_NAME_TOTAL_BLOCKS},
};

} // namespace

void collectNonArrayDrive(Schema::NonVantisPhysicalDrive& drive, const DumpRecord& record)
{
    appendAttributeInfo(drive, record, "PHYSICAL_DRIVE_INFO", DRIVE_INFO_MEMBERS);
    // Two interface values count as solid state, SAS and SATA; a drive with another one ends with
    // its identity record.
    if (drive.HasAttributeAndIs(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD) ||
        drive.HasAttributeAndIs(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD)) {
        dumpSSDWearGauge(drive, record);
    }
}

} // namespace Diagnostics
