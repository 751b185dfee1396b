#include <algorithm>
#include <array>
#include <utility>

#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/ParityLayoutCodes.h"
#include "schema/ArrayController.h"
#include "common/PrintfText.h"
#include "schema/LogicalDrive.h"
#include "common/SizeUnits.h"

// How the arguments of logical-drive creation fill the RAID, parity, size and geometry
// fields of the configuration record, and the checks on the array's space and numbers.
namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr std::uint16_t FAULT_TOLERANCE_UNCHANGED = 0xFFFF;
constexpr std::uint8_t DISTRIBUTION_UNCHANGED = 0;
constexpr std::uint8_t DISTRIBUTION_PARITY_GROUPS = 7;
constexpr std::uint8_t DISTRIBUTION_ADM = 2;
constexpr std::uint8_t HEADS = 255;
constexpr std::uint16_t OS_CODE_32_SECTORS = 0xFD00;
constexpr std::uint16_t OS_CODE_63_SECTORS = 0xFE00;
constexpr std::uint8_t BIG_LOGICAL_DRIVE = 0x01;
constexpr std::uint16_t DEFAULT_MAXIMUM_VOLUMES = 32;
constexpr std::uint64_t CACHING_VOLUME_CAP = 0x80000000ULL;
using Common::BLOCK_BYTES;

// What a RAID level writes into the fault-tolerance fields.
enum class Consumed { Unchanged, Difference, Two };
struct FaultToleranceRule {
    const char* raid;
    std::uint16_t mode;
    std::uint8_t distribution;
    Consumed consumed;
    bool parityGroups;
};

// In the order the levels are matched; the first match wins.
constexpr std::array<FaultToleranceRule, 13> FAULT_TOLERANCE_RULES{{
    {DriveNames::ATTR_VALUE_RAID_61, 4, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_60, 5, DISTRIBUTION_PARITY_GROUPS, Consumed::Difference, true},
    {DriveNames::ATTR_VALUE_RAID_6, 5, DISTRIBUTION_UNCHANGED, Consumed::Two, false},
    {DriveNames::ATTR_VALUE_RAID_51, 4, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_50, 3, DISTRIBUTION_PARITY_GROUPS, Consumed::Difference, true},
    {DriveNames::ATTR_VALUE_RAID_5, 3, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_4, 1, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_10, 2, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_10ADM, 6, DISTRIBUTION_ADM, Consumed::Difference, false},
    {DriveNames::ATTR_VALUE_RAID_1, 2, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_1ADM, 6, DISTRIBUTION_ADM, Consumed::Difference, false},
    {DriveNames::ATTR_VALUE_RAID_0, 0, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
    {DriveNames::ATTR_VALUE_RAID_1E, FAULT_TOLERANCE_UNCHANGED, DISTRIBUTION_UNCHANGED, Consumed::Unchanged, false},
}};

// The levels whose parity layout cannot be chosen.
constexpr std::array<const char*, 6> FIXED_LAYOUT_LEVELS{DriveNames::ATTR_VALUE_RAID_0,  DriveNames::ATTR_VALUE_RAID_1,
                                                         DriveNames::ATTR_VALUE_RAID_10, DriveNames::ATTR_VALUE_RAID_1E,
                                                         DriveNames::ATTR_VALUE_RAID_1ADM,
                                                         DriveNames::ATTR_VALUE_RAID_10ADM};

template <class T>
T argumentNumber(const Core::DeviceOperation& operation, const char* name)
{
    return Common::toNumber<T>(operation.GetArgumentValueFor(name));
}

std::uint64_t attributeNumber(const Core::Device& device, const char* name)
{
    return Common::toNumber<std::uint64_t>(device.GetValueFor(name));
}

std::uint16_t dataDriveCount(const Schema::Array& array)
{
    return static_cast<std::uint16_t>(array.getDataDriveMap().count());
}

std::uint8_t parityGroupCount(const Core::DeviceOperation& operation)
{
    if (!operation.HasArgument(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT)) {
        return 1;
    }
    return argumentNumber<std::uint8_t>(operation, DriveNames::ATTR_NAME_PARITY_GROUP_COUNT);
}

bool allRpiCapable(Core::Device& array, const char* association)
{
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(association);
    if (!drives) {
        return true;
    }
    for (auto drive = drives->BeginDevice(); drive != drives->EndDevice(); ++drive) {
        if (!(*drive)->HasAttributeAndIs(PhysicalNames::ATTR_NAME_RPI_CAPABLE, PhysicalNames::ATTR_VALUE_RPI_CAPABLE_TRUE)) {
            return false;
        }
    }
    return true;
}

bool hasDevices(Core::Device& array, const char* association)
{
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(association);
    return drives && drives->BeginDevice() != drives->EndDevice();
}

bool isSizeLimited(const WriteCreateLogicalDrive::DevicePtr& controller)
{
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
    return arrayController != nullptr && arrayController->isLogicalDriveSizeUnlimited();
}

}  // namespace

bool WriteCreateLogicalDrive::isAcceleratedIOPathArray(DevicePtr array, DevicePtr)
{
    return array && array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ACCELERATION_MODE,
                                             ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
}

bool WriteCreateLogicalDrive::areSparesAllowed(const DevicePtr& controller, const LOGICAL_DRIVE_CONFIG& record)
{
    if (record.wFaultToleranceMode != 0) {
        return true;
    }
    return controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                              ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

void WriteCreateLogicalDrive::applyParityInitializationMethod(const Schema::Array&, LOGICAL_DRIVE_CONFIG& record,
                                                              const Common::string&) const
{
    if (HasArgumentAndIs(DriveNames::ATTR_NAME_PARITY_INITIALIZATION_METHOD,
                         DriveNames::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID)) {
        record.bFastParityInitialization |= 1;
    }
}

bool WriteCreateLogicalDrive::isRapidParityInitialization(const LOGICAL_DRIVE_CONFIG& record)
{
    return record.bFastParityInitialization != 0;
}

void WriteCreateLogicalDrive::applyFaultTolerance(const Schema::Array& array, LOGICAL_DRIVE_CONFIG& record,
                                                  Common::string& raid) const
{
    raid = GetArgumentValueFor(DriveNames::ATTR_NAME_RAID);
    const std::uint8_t groups = parityGroupCount(*this);
    const std::uint16_t drives = dataDriveCount(array);
    std::uint16_t dataDrives = 0;
    Schema::LogicalDrive::calculateDataDriveCount(raid, drives, groups, dataDrives);
    for (const FaultToleranceRule& rule : FAULT_TOLERANCE_RULES) {
        if (raid != rule.raid) {
            continue;
        }
        if (rule.mode == FAULT_TOLERANCE_UNCHANGED) {
            return;
        }
        record.wFaultToleranceMode = rule.mode;
        if (rule.distribution != DISTRIBUTION_UNCHANGED) {
            record.bDataDistributionMode = rule.distribution;
        }
        if (rule.consumed == Consumed::Difference) {
            record.wDrivesConsumedForFaultTolerance = static_cast<std::uint16_t>(drives - dataDrives);
        } else if (rule.consumed == Consumed::Two) {
            record.wDrivesConsumedForFaultTolerance = 2;
        }
        if (rule.parityGroups) {
            record.bNumberOfParityGroups = groups;
        }
        return;
    }
}

void WriteCreateLogicalDrive::applyParityLayout(LOGICAL_DRIVE_CONFIG& record, const Common::string& raid) const
{
    if (!Mask::m_EnableExperimental) {
        return;
    }
    for (const char* level : FIXED_LAYOUT_LEVELS) {
        if (raid == level) {
            return;
        }
    }
    if (HasArgument(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION)) {
        record.bParityDistributionMode = parityDistributionCode(GetArgumentValueFor(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION));
    }
    if (HasArgument(DriveNames::ATTR_NAME_PARITY_SHIFT)) {
        record.bParityShiftFactor = parityShiftCode(GetArgumentValueFor(DriveNames::ATTR_NAME_PARITY_SHIFT));
    }
}

std::uint64_t WriteCreateLogicalDrive::getMaxUseableBlocks(const Schema::Array& array, const DevicePtr& controller,
                                                           const Common::string& raid) const
{
    const std::uint16_t drives = dataDriveCount(array);
    std::uint16_t dataDrives = 0;
    Schema::LogicalDrive::calculateDataDriveCount(raid, drives, parityGroupCount(*this), dataDrives);
    std::uint64_t free = attributeNumber(array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (Mask::m_EnableLDAlignmentSupport) {
        const std::uint64_t alignment = attributeNumber(array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT);
        free = alignment < free ? free - alignment : 0;
    }
    std::uint8_t sectors = 32;
    std::uint16_t stripeSize = 128;
    // Without the sectors argument the geometry has 32 sectors, as the size step gives it.
    if (!m_cachingVolume) {
        if (HasArgument(DriveNames::ATTR_NAME_SECTORS)) {
            sectors = argumentNumber<std::uint8_t>(*this, DriveNames::ATTR_NAME_SECTORS);
        }
        stripeSize = argumentNumber<std::uint16_t>(*this, DriveNames::ATTR_NAME_STRIPE_SIZE);
    }
    // The arguments were checked before; a drive count or strip size of 0 leaves no room.
    if (drives == 0 || stripeSize == 0 || sectors == 0) {
        return 0;
    }
    std::uint64_t useable = 0;
    Schema::LogicalDrive::calculateUseableBlocks(isSizeLimited(controller), true, m_cachingVolume, free, sectors, stripeSize,
                                                 drives, dataDrives, useable, false);
    return m_cachingVolume ? std::min(useable, CACHING_VOLUME_CAP) : useable;
}

bool WriteCreateLogicalDrive::applySizeAndGeometry(LOGICAL_DRIVE_CONFIG& record, const DevicePtr& controller,
                                                   std::uint16_t& volumeCount, std::uint16_t existingCount,
                                                   std::uint64_t maximumTotal, Common::string& reason) const
{
    std::uint8_t sectors = 32;
    std::uint64_t minimum = 32640;
    if (HasArgument(DriveNames::ATTR_NAME_SECTORS)) {
        sectors = argumentNumber<std::uint8_t>(*this, DriveNames::ATTR_NAME_SECTORS);
        minimum = sectors == 63 ? 32130 : 32640;
    }
    std::uint64_t size = argumentNumber<std::uint64_t>(*this, DriveNames::ATTR_NAME_USEABLE_BLOCKS);
    const bool perVolume = HasArgumentAndIs(CreationNames::ATTR_NAME_USEABLE_BLOCKS_MODIFIER,
                                            CreationNames::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME);
    if (HasArgument(CreationNames::ATTR_NAME_VOLUMES_TO_CREATE)) {
        volumeCount = argumentNumber<std::uint16_t>(*this, CreationNames::ATTR_NAME_VOLUMES_TO_CREATE);
    }
    std::uint16_t maximumVolumes = DEFAULT_MAXIMUM_VOLUMES;
    if (controller && controller->HasPrivateAttribute(ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES)) {
        const Common::Any limit = controller->GetPrivateValue(ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES);
        const auto* held = limit.get<std::uint16_t>();
        maximumVolumes = held != nullptr ? *held : 0;
    }
    if (volumeCount == 0) {
        reason = CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL;
        return false;
    }
    if (!perVolume) {
        size /= volumeCount;
    }
    if (static_cast<int>(volumeCount) > static_cast<int>(maximumVolumes) - static_cast<int>(existingCount)) {
        reason = CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG;
        return false;
    }
    if (size * volumeCount > maximumTotal) {
        reason = CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG;
        return false;
    }
    if (size < minimum) {
        reason = CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL;
        return false;
    }
    record.wOS = sectors == 32 ? OS_CODE_32_SECTORS : OS_CODE_63_SECTORS;
    const std::uint64_t cylinders = size / (static_cast<std::uint64_t>(HEADS) * sectors);
    if (cylinders > Schema::LogicalDrive::MAX_CYLINDERS) {
        record.bLogicalDriveProperty |= BIG_LOGICAL_DRIVE;
        record.qwBigBlocksInLogicalDrive = size;
        Schema::LogicalDrive::fillDriveParameterTable(record.logicalDriveParamTable, HEADS, sectors,
                                                      Schema::LogicalDrive::MAX_CYLINDERS);
        return true;
    }
    Schema::LogicalDrive::fillDriveParameterTable(record.logicalDriveParamTable, HEADS, sectors,
                                                  static_cast<std::uint16_t>(cylinders));
    return true;
}

bool WriteCreateLogicalDrive::fitsInFreeSpace(const Schema::Array& array, std::uint64_t& dataOffset,
                                              std::uint64_t blocksPerDrive, std::uint32_t alignmentSize) const
{
    const std::uint64_t freeBlocks = attributeNumber(array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    const std::uint64_t alignmentBlocks = attributeNumber(array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT);
    const std::uint64_t free = alignmentBlocks < freeBlocks ? freeBlocks - alignmentBlocks : 0;
    const std::uint64_t next = attributeNumber(array, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET);
    // An alignment below one block aligns to one block.
    const std::uint64_t unit = std::max<std::uint64_t>(alignmentSize / BLOCK_BYTES, 1);
    if (dataOffset % unit != 0) {
        dataOffset += unit - dataOffset % unit;
    }
    if (dataOffset < next) {
        return false;
    }
    const std::uint64_t drives = dataDriveCount(array);
    const std::uint64_t needed = (dataOffset - next) * drives + blocksPerDrive * drives;
    return needed <= free;
}

bool WriteCreateLogicalDrive::isRapidParityInitializationAvailable(Schema::Array& array, DevicePtr controller) const
{
    if (!controller) {
        return false;
    }
    const bool enhanced = controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_ENHANCED_RPI_SUPPORTED,
                                                               ControllerNames::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE);
    const bool rapid =
        controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                             ControllerNames::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE);
    if (enhanced) {
        return true;
    }
    if (!rapid || array.getLogicalDriveMap().count() != 0) {
        return false;
    }
    if (!hasDevices(array, ArrayNames::ASSOCIATION_DATA_DRIVE) || !allRpiCapable(array, ArrayNames::ASSOCIATION_DATA_DRIVE)) {
        return false;
    }
    return allRpiCapable(array, ArrayNames::ASSOCIATION_SPARE_DRIVE);
}

void WriteCreateLogicalDrive::pickLogicalDriveNumbers(const DeviceList& existing, NumberList& chosen, std::uint16_t wanted)
{
    std::uint16_t number = 0;
    auto drive = existing.begin();
    while (drive != existing.end() && wanted != 0) {
        const bool numbered = (*drive)->HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER);
        if (numbered && (*drive)->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER) != Common::printfText("%u", number)) {
            chosen.push_back(number);
            --wanted;
        } else {
            ++drive;
        }
        ++number;
    }
    for (; wanted != 0; --wanted) {
        chosen.push_back(number++);
    }
}

}  // namespace Operations
