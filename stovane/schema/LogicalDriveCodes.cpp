#include "schema/LogicalDriveCodes.h"

#include <algorithm>
#include <array>

#include "common/NumberParsing.h"
#include "interface/StorageModNames.h"

namespace Schema::LogicalDriveCodes {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// The distribution mode of the single-parity-group and single-mirror-set layouts.
constexpr std::uint8_t MULTIPLE_BLOCK_INTERLEAVE = 2;

constexpr std::array UNREACHABLE_STATUSES{
    Names::ATTR_VALUE_STATUS_FAILED,
    Names::ATTR_VALUE_STATUS_NOT_CONFIGURED,
    Names::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED,
    Names::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
    Names::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
    Names::ATTR_VALUE_STATUS_EJECTED,
    Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS,
};

const char* advancedDataMirroringLevel(std::uint8_t distributionMode, std::uint16_t drivesConsumed)
{
    if (distributionMode != MULTIPLE_BLOCK_INTERLEAVE) {
        return "";
    }
    return drivesConsumed <= 2 ? Names::ATTR_VALUE_RAID_1ADM : Names::ATTR_VALUE_RAID_10ADM;
}

}  // namespace

std::uint16_t driveNumber(const Core::Device& drive)
{
    return Common::toNumber<std::uint16_t>(drive.GetValueFor(Names::ATTR_NAME_DRIVE_NUMBER));
}

bool isAccessible(const Core::Device& drive)
{
    const Common::string status = drive.GetValueFor(Names::ATTR_NAME_STATUS);
    return std::none_of(UNREACHABLE_STATUSES.begin(), UNREACHABLE_STATUSES.end(),
                        [&status](const char* unreachable) { return status == unreachable; });
}

Common::string decodeFaultTolerance(std::uint8_t code, std::uint8_t distributionMode, std::uint16_t drivesConsumed)
{
    const bool singleGroup = distributionMode == MULTIPLE_BLOCK_INTERLEAVE;
    switch (code) {
    case 0:
        return Names::ATTR_VALUE_RAID_0;
    case 1:
        return Names::ATTR_VALUE_RAID_4;
    case 2:
        return drivesConsumed == 1 ? Names::ATTR_VALUE_RAID_1 : Names::ATTR_VALUE_RAID_10;
    case 3:
        return singleGroup ? Names::ATTR_VALUE_RAID_5 : Names::ATTR_VALUE_RAID_50;
    case 4:
        return Names::ATTR_VALUE_RAID_51;
    case 5:
        return singleGroup ? Names::ATTR_VALUE_RAID_6 : Names::ATTR_VALUE_RAID_60;
    case 6:
        return advancedDataMirroringLevel(distributionMode, drivesConsumed);
    default:
        return Common::string();
    }
}

}  // namespace Schema::LogicalDriveCodes
