#include "operations/creation/WriteCreateLogicalDrive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "commands/ConfigurationRecordMaps.h"
#include "commands/ControllerCommand.h"
#include "commands/DriveMapTemplates.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/FilterCreateLogicalDrive.h"
#include "operations/creation/LogicalDriveCreationRun.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ArrayController.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

using DataDriveMapPlaces = LogicalDriveDataDriveMap;
using SpareDriveMapPlaces = LogicalDriveSpareDriveMap;

constexpr std::size_t RECORD_SIZE = sizeof(LOGICAL_DRIVE_CONFIG);
constexpr std::uint8_t CPC_PORT = 2;
constexpr std::uint8_t DISTRIBUTION_STRIPED = 2;
constexpr std::uint8_t PARITY_SHIFT_DEFAULT = 4;
constexpr std::uint8_t HIDDEN_FROM_HOST = 0x02;
using Common::BLOCK_BYTES;
constexpr std::uint16_t CACHING_DISTRIBUTION = 128;
constexpr std::uint8_t ROAMING_SPARE_REBUILD = 0x01;
constexpr std::uint8_t CACHE_VOLUME = 0x04;
constexpr std::uint8_t EXTENDED_LOGICAL_DRIVE_COUNT = 0xFF;
constexpr std::uint32_t ALIGNMENT_EXPONENT_BASE = 9;

std::uint32_t driveNumberOf(const Core::Device& drive)
{
    return Common::toNumber<std::uint32_t>(drive.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
}

// The logical drives of the owning controller's arrays, by number. They are searched below the
// owning controller: a storage system holds its arrays itself, beside the array controller
// inside it, so below that controller no logical drive is found.
WriteCreateLogicalDrive::DeviceList sortedLogicalDrives(const WriteCreateLogicalDrive::DevicePtr& owner)
{
    WriteCreateLogicalDrive::DeviceList drives = logicalDrivesBelow(owner);
    std::vector<WriteCreateLogicalDrive::DevicePtr> sorted(drives.begin(), drives.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return driveNumberOf(*a) < driveNumberOf(*b); });
    WriteCreateLogicalDrive::DeviceList result;
    for (const auto& drive : sorted) {
        result.push_back(drive);
    }
    return result;
}

// The lowest number that no listed drive uses.
std::uint16_t firstFreeNumber(const WriteCreateLogicalDrive::DeviceList& existing)
{
    std::uint16_t number = 0;
    for (const auto& drive : existing) {
        if (drive->HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER) &&
            drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER) != Common::printfText("%u", number)) {
            return number;
        }
        ++number;
    }
    return number;
}

// How many times the alignment can be halved before it reaches 1, less 9, in 8 bits.
std::uint8_t alignmentExponent(std::uint32_t alignment)
{
    const std::uint32_t halvings = alignment == 0 ? 0 : static_cast<std::uint32_t>(std::bit_width(alignment) - 1);
    return static_cast<std::uint8_t>(halvings - ALIGNMENT_EXPONENT_BASE);
}

void releaseSparesOf(Schema::Array& array)
{
    const Common::shared_ptr<Core::DeviceAssociation> spares = array.GetAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE);
    if (!spares) {
        return;
    }
    for (auto spare = spares->BeginDevice(); spare != spares->EndDevice(); ++spare) {
        (*spare)->PublishAttribute(Core::Attribute(Common::string(PhysicalNames::ATTR_NAME_DRIVE_TYPE),
                                                   Core::AttributeValue(PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)));
    }
    PhysicalDriveMap none(array.getSpareDriveMap());
    none.allocate();
    array.setSpareDriveMap(none);
    array.RemoveAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE);
}

// Writes the drives of the map into the record's map of that kind, in the place the
// controller's drive limit chooses.
template <class Places>
bool writeDriveMap(TOLKDevice& controller, std::vector<std::uint8_t>& record, const DriveMap& drives)
{
    Places places(controller, record);
    places.allocate();
    places.addDrivesOf(drives);
    return places.writeBack(record);
}

}  // namespace

void publishFailureReason(Core::OperationReturn& result, const Common::string& reason)
{
    result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    result.PublishAttribute(Core::Attribute(Common::string(Status::ATTR_NAME_OPERATION_FAILURE_REASON),
                                            Core::AttributeValue(reason.c_str())));
}

std::array<CachingAlgorithmInfo, CACHING_ALGORITHM_SLOTS> WriteCreateLogicalDrive::m_cachingInfo{};
std::uint32_t WriteCreateLogicalDrive::m_cachingMemoryAvailable = 0;
std::uint32_t WriteCreateLogicalDrive::m_cachingMemoryUsed = 0;
bool WriteCreateLogicalDrive::m_cachingDataInit = false;

WriteCreateLogicalDrive::WriteCreateLogicalDrive()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE)
{
}

Core::OperationReturn WriteCreateLogicalDrive::visit(Schema::Array& array)
{
    LogicalDriveCreationRun run(array);
    if (!requireReadConfiguration(array.GetSharedPtr(), run.result) || !checkArguments(run.result)) {
        return run.result;
    }
    prepareRecord(run);
    if (!run.result.IsSuccess()) {
        return run.result;
    }
    if (m_cachingVolume && !findPrimaryLogicalDrive(run)) {
        return run.result;
    }
    commitVolumes(run);
    if (run.releaseSpares && !run.configured.empty()) {
        releaseSparesOf(array);
    }
    if (m_cachingVolume && !run.configured.empty()) {
        completeCachingVolume(run);
    }
    if (!run.result.IsSuccess()) {
        reportPartialCreation(run);
        return run.result;
    }
    updateDeviceTree(run);
    return run.result;
}

// A plain logical drive needs a strip size, and sectors per track when it names them: a
// record without them cannot be sized.
bool WriteCreateLogicalDrive::checkArguments(Core::OperationReturn& result) const
{
    if (m_cachingVolume) {
        return true;
    }
    if (Common::toNumber<std::uint16_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE)) == 0) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_STRIPE_SIZE, result);
        return false;
    }
    if (HasArgument(DriveNames::ATTR_NAME_SECTORS) &&
        Common::toNumber<std::uint8_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_SECTORS)) == 0) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_SECTORS, result);
        return false;
    }
    return true;
}

void WriteCreateLogicalDrive::prepareRecord(LogicalDriveCreationRun& run)
{
    Schema::Array& array = run.array;
    run.owner = findOwningController(array.GetSharedPtr());
    run.controller = findFirstBelow(run.owner, {isArrayController()});
    if (!run.controller) {
        run.result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
        return;
    }
    run.existing = sortedLogicalDrives(run.owner);
    run.number = firstFreeNumber(run.existing);
    run.created = LogicalDriveMap(array.getLogicalDriveMap());
    run.created.allocate();
    run.created.setDrive(run.number);

    // A short record would pass for one without assigned drives.
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense;
    sense.setLogicalDriveNumber(run.number);
    if (!executeWholeRead(sense, array, run.result)) {
        return;
    }
    run.recordBytes = sense.buffer();
    run.recordBytes.resize(std::max(run.recordBytes.size(), RECORD_SIZE), 0);
    LOGICAL_DRIVE_CONFIG& record = run.record();
    if (record.wAssignedDrives != 0) {
        publishFailureReason(run.result, CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_DRIVES);
        return;
    }
    record.bDataDistributionMode = DISTRIBUTION_STRIPED;
    record.wCPCPort = CPC_PORT;
    record.bParityShiftFactor = PARITY_SHIFT_DEFAULT;
    record.bParityDistributionMode = 0;
    record.bDriveTypeMixFlag = 0;
    if (m_cachingVolume) {
        record.bBIOSDisableFlag |= HIDDEN_FROM_HOST;
    } else if (HasArgumentAndIs(CreationNames::ATTR_NAME_VOLUME_VISIBLE, CreationNames::ATTR_VALUE_VOLUME_VISIBLE_TRUE)) {
        record.bBIOSDisableFlag &= static_cast<std::uint8_t>(~HIDDEN_FROM_HOST);
    } else if (HasArgumentAndIs(CreationNames::ATTR_NAME_VOLUME_VISIBLE, CreationNames::ATTR_VALUE_VOLUME_VISIBLE_FALSE)) {
        record.bBIOSDisableFlag |= HIDDEN_FROM_HOST;
    }
    std::uint32_t signature = 0;
    Schema::LogicalDrive::generateSignature(signature);
    record.dwSignature = signature;
    if (run.owner->HasAttribute(ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
        record.wPhysicalDrives =
            Common::toNumber<std::uint16_t>(run.owner->GetValueFor(ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
    }
    record.wBlockSize = BLOCK_BYTES;
    record.wDistribution = m_cachingVolume
                               ? CACHING_DISTRIBUTION
                               : Common::toNumber<std::uint16_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE));

    applyFaultTolerance(array, record, run.raid);
    applyParityLayout(record, run.raid);
    applyParityInitializationMethod(array, record, run.raid);
    fillDriveAssignment(run);
    if (!run.result.IsSuccess()) {
        return;
    }

    run.nextDataOffset = Common::toNumber<std::uint64_t>(array.GetValueFor(ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET));
    if (Mask::m_EnableLDAlignmentSupport) {
        run.alignmentSize = Common::toNumber<std::uint32_t>(array.GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE));
        run.record().bLogicalDriveAlignment = alignmentExponent(run.alignmentSize);
        run.realign = array.HasPrivateAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES,
                                                     ArrayNames::ATTR_VALUE_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES_TRUE) ||
                      array.HasPrivateAttributeAndIs(ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY,
                                                     ArrayNames::ATTR_VALUE_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY_FALSE);
    }
    Schema::LogicalDrive::setDataOffset(array, run.record(), run.nextDataOffset);

    readControllerCounts(run);
    run.volumeCount = 1;
    const std::uint64_t largest = getMaxUseableBlocks(array, run.controller, run.raid);
    const bool sized = applySizeAndGeometry(run.record(), run.controller, run.volumeCount, run.controllerLogicalDrives,
                                            largest, run.reason);
    if (m_cachingVolume) {
        run.record().bLogicalDriveProperty |= CACHE_VOLUME;
    }
    if (!sized && run.result.IsSuccess()) {
        publishFailureReason(run.result, run.reason);
    }
}

void WriteCreateLogicalDrive::fillDriveAssignment(LogicalDriveCreationRun& run)
{
    Schema::Array& array = run.array;
    TOLKDevice& channel = array;
    const bool sparesAllowed = areSparesAllowed(run.controller, run.record());
    run.releaseSpares = array.getLogicalDriveMap().count() == 0 && !sparesAllowed &&
                        array.HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE);
    if (!writeDriveMap<DataDriveMapPlaces>(channel, run.recordBytes, array.getDataDriveMap())) {
        run.result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
        return;
    }
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(run.controller.get());
    if (arrayController != nullptr && arrayController->isExtendedDriveMapSupported()) {
        run.record().wOffsetToExtendedPhysicalDriveOrderList = 0;
    }
    run.record().wAssignedDrives = static_cast<std::uint16_t>(array.getDataDriveMap().count());
    if (!sparesAllowed) {
        return;
    }
    if (!writeDriveMap<SpareDriveMapPlaces>(channel, run.recordBytes, array.getSpareDriveMap())) {
        run.result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
        return;
    }
    if (run.controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                                                 ControllerNames::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE)) {
        run.record().bMoreUnitFlags |= static_cast<std::uint8_t>(array.getSpareRebuildMode() & ROAMING_SPARE_REBUILD);
    }
}

void WriteCreateLogicalDrive::readControllerCounts(LogicalDriveCreationRun& run)
{
    // A short reply would pass for a controller without logical drives.
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!executeWholeRead(identify, run.array, run.result)) {
        return;
    }
    IDENTIFY_CONTROLLER reply{};
    std::memcpy(&reply, identify.data(), std::min<std::size_t>(sizeof reply, identify.buffer().size()));
    run.controllerLogicalDrives =
        reply.bConfiguredLogicalDrives == EXTENDED_LOGICAL_DRIVE_COUNT ? reply.wExtendedLogicalUnitCount
                                                                        : reply.bConfiguredLogicalDrives;
    run.firstOnController = run.controllerLogicalDrives == 0;
}

Common::shared_ptr<Core::Filter> WriteCreateLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new FilterCreateLogicalDrive(false, false));
}

}  // namespace Operations
