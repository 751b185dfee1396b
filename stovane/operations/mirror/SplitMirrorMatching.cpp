#include <vector>

#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/mirror/WriteManageSplitMirrorBackup.h"
#include "operations/transform/JoinPairing.h"

// How a primary array finds its backup: the other array of the controller whose logical drives
// pair one to one with its own.
namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

// The attributes both halves of a pair carry with equal texts.
constexpr const char* SAME_IN_A_PAIR[] = {
    DriveNames::ATTR_NAME_STRIPE_SIZE,
    DriveNames::ATTR_NAME_SECTORS,
    DriveNames::ATTR_NAME_ARRAY_ACCELERATOR,
    DriveNames::ATTR_NAME_DATA_OFFSET,
};

bool nWayEnabled(const DevicePtr& controller)
{
    return controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_NWAY_MIRRORING_ENABLED,
                                                               ControllerNames::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
}

bool bothCarryTheSame(const Core::Device& first, const Core::Device& second, const char* name)
{
    return first.HasAttribute(name) && second.HasAttribute(name) && first.GetValueFor(name) == second.GetValueFor(name);
}

bool isRaid1(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
}

bool healthy(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
}

std::uint64_t blocksOf(const Core::Device& drive)
{
    return Common::toNumber<unsigned long long>(drive.GetValueFor(DriveNames::ATTR_NAME_TOTAL_BLOCKS));
}

}  // namespace

bool WriteManageSplitMirrorBackup::isSplitRaidAndSizeMatch(const Common::shared_ptr<Core::Device>& controller,
                                                            const Common::shared_ptr<Core::Device>& first,
                                                            const Common::shared_ptr<Core::Device>& second) const
{
    const bool nWay = nWayEnabled(controller);
    const bool firstPlain = Join::isRaid0(*first);
    const bool secondPlain = Join::isRaid0(*second);
    const bool levelsFit = (firstPlain && secondPlain) || (nWay && firstPlain && Join::isMirrored(*second)) ||
                           (nWay && Join::isMirrored(*first) && secondPlain);
    if (!levelsFit)
        return false;
    const auto perCopy = [nWay](const Core::Device& drive) { return nWay && Join::isMirrored(drive) ? blocksOf(drive) >> 1 : blocksOf(drive); };
    return perCopy(*first) == perCopy(*second);
}

Common::shared_ptr<Core::Device> WriteManageSplitMirrorBackup::findMatchingSplitArray(const Common::shared_ptr<Core::Device>& array) const
{
    const DevicePtr controller = findOwningController(array);
    if (!controller)
        return DevicePtr();
    const bool nWay = nWayEnabled(controller);
    const Join::DriveList own = Join::drivesByOffset(array);
    const Common::string number = array->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER);
    for (const DevicePtr& candidate : arraysBelow(controller)) {
        if (candidate->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER) == number)
            continue;
        const Join::DriveList theirs = Join::drivesByOffset(candidate);
        if (!bothCarryTheSame(*array, *candidate, ArrayNames::ATTR_NAME_INTERFACE) || own.empty() || own.size() != theirs.size())
            continue;
        bool allPair = true;
        for (std::size_t i = 0; i < own.size() && allPair; ++i) {
            const DevicePtr& mine = own[i];
            const DevicePtr& other = theirs[i];
            if ((!nWay && (isRaid1(*mine) || isRaid1(*other))) || !Join::signaturesPair(*mine, *other)) {
                allPair = false;
                break;
            }
            bool pairs = healthy(*mine) && healthy(*other);
            pairs = isSplitRaidAndSizeMatch(controller, mine, other) && pairs;
            for (const char* name : SAME_IN_A_PAIR)
                pairs = bothCarryTheSame(*mine, *other, name) && pairs;
            pairs = other->HasAttributeAndIs(DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP) &&
                    pairs;
            allPair = pairs;
        }
        if (allPair)
            return candidate;
    }
    return DevicePtr();
}

void WriteManageSplitMirrorBackup::markLogicalDriveNumbers(const Common::shared_ptr<Core::Device>& device, LogicalDriveMap& map) const
{
    for (const DevicePtr& drive : logicalDrivesBelow(device)) {
        unsigned short number = 0;
        Common::parseNumber(number, drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
        if (number < map.getMaxDrives())
            map.setDrive(number);
    }
}

}  // namespace Operations
