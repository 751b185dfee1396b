#include "operations/transform/JoinPairing.h"

#include <algorithm>

#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/DeviceSearches.h"

namespace Operations::Join {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

std::uint32_t offsetOf(const Core::Device& drive)
{
    return Common::toNumber<unsigned int>(drive.GetValueFor(DriveNames::ATTR_NAME_DATA_OFFSET));
}

bool raidIs(const Core::Device& drive, const char* raid)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, raid);
}

}  // namespace

DriveList drivesByOffset(const DevicePtr& array)
{
    const auto found = ConfigMaintenance::logicalDrivesBelow(array);
    DriveList drives(found.begin(), found.end());
    std::stable_sort(drives.begin(), drives.end(),
                     [](const DevicePtr& left, const DevicePtr& right) { return offsetOf(*left) < offsetOf(*right); });
    return drives;
}

bool signaturesPair(const Core::Device& first, const Core::Device& second)
{
    return first.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE) == second.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE_OTHER) &&
           first.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE_OTHER) == second.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE);
}

bool nWayMirroring(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_NWAY_MIRRORING_SUPPORTED,
                                               Controller::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
}

bool isRaid0(const Core::Device& logicalDrive)
{
    return raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_0);
}

bool isMirrored(const Core::Device& logicalDrive)
{
    return raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_1) || raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_10);
}

}  // namespace Operations::Join
