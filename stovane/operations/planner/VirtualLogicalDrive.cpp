#include "operations/planner/VirtualLogicalDrive.h"

#include "common/DebugLog.h"
#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "schema/LogicalDriveGeometry.h"
#include "schema/OwningController.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;

template <class T>
T numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<T>(device.GetValueFor(name));
}

Common::string textIfPresent(const Core::Device& device, const char* name)
{
    return device.HasAttribute(name) ? device.GetValueFor(name) : Common::string();
}

// The array controller that serves the drive: its owner, or the first array controller
// below the storage system that owns it.
Common::shared_ptr<Core::Device> servingController(const Common::shared_ptr<Core::Device>& drive)
{
    const Common::shared_ptr<Core::Device> owner = drive ? Schema::findOwningController(drive) : Common::shared_ptr<Core::Device>();
    if (!owner) {
        return owner;
    }
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

VirtualLogicalDrive::VirtualLogicalDrive(const Common::shared_ptr<Core::Device>& device)
    : m_dataDriveMap(Planner::emptyDriveMap(Planner::SMALL_MAP_BYTES))
    , m_configuredDataDriveMap(Planner::emptyDriveMap(Planner::SMALL_MAP_BYTES))
{
    if (!device) {
        return;
    }
    m_dataDriveMap = Planner::driveMapFor(dynamic_cast<TOLKDevice*>(device.get()));
    m_configuredDataDriveMap = m_dataDriveMap;
    const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(device);
    m_predictiveSpareRebuild = controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                                                  ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    m_device = device;
    const Core::Device& drive = *device;
    m_driveNumber = numberOf<std::uint16_t>(drive, DriveNames::ATTR_NAME_DRIVE_NUMBER);
    m_heads = HEADS;
    m_sectorsPerTrack = numberOf<std::uint8_t>(drive, DriveNames::ATTR_NAME_SECTORS);
    if (Planner::alignmentSupport()) {
        m_configuredAlignmentSize = numberOf<std::uint32_t>(drive, DriveNames::ATTR_NAME_ALIGNMENT_SIZE);
        m_alignmentSize = m_configuredAlignmentSize;
    }
    m_configuredParityGroupCount = numberOf<std::uint8_t>(drive, DriveNames::ATTR_NAME_PARITY_GROUP_COUNT);
    m_configuredBlockSize = numberOf<std::uint16_t>(drive, DriveNames::ATTR_NAME_BLOCK_SIZE);
    m_configuredBlocksPerDrive = numberOf<std::uint64_t>(drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
    m_configuredDataOffset = numberOf<std::uint64_t>(drive, DriveNames::ATTR_NAME_DATA_OFFSET);
    m_configuredDrivesForFaultTolerance = numberOf<std::uint8_t>(drive, DriveNames::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE);
    m_configuredStripeSize = numberOf<std::uint16_t>(drive, DriveNames::ATTR_NAME_STRIPE_SIZE);
    m_configuredUseableBlocks = numberOf<std::uint64_t>(drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS);
    m_configuredParityDistribution = textIfPresent(drive, DriveNames::ATTR_NAME_PARITY_DISTRIBUTION);
    m_configuredParityShift = textIfPresent(drive, DriveNames::ATTR_NAME_PARITY_SHIFT);
    m_configuredRaid = textIfPresent(drive, DriveNames::ATTR_NAME_RAID);
    m_configuredIoBypass = drive.HasAttributeAndIs(DriveNames::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR,
                                                   DriveNames::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
    m_parityDistribution = m_configuredParityDistribution;
    m_parityShift = m_configuredParityShift;
    m_parityGroupCount = m_configuredParityGroupCount;
    m_blockSize = m_configuredBlockSize;
    m_blocksPerDrive = m_configuredBlocksPerDrive;
    m_dataOffset = m_configuredDataOffset;
    m_drivesForFaultTolerance = m_configuredDrivesForFaultTolerance;
    m_stripeSize = m_configuredStripeSize;
    m_useableBlocks = m_configuredUseableBlocks;
    m_raid = m_configuredRaid;
    m_ioBypass = m_configuredIoBypass;
}

bool VirtualLogicalDrive::isModified() const
{
    if (Planner::alignmentSupport() && m_alignmentSize != m_configuredAlignmentSize) {
        return true;
    }
    return m_parityGroupCount != m_configuredParityGroupCount || m_blockSize != m_configuredBlockSize ||
           m_blocksPerDrive != m_configuredBlocksPerDrive || m_dataOffset != m_configuredDataOffset ||
           m_drivesForFaultTolerance != m_configuredDrivesForFaultTolerance || m_stripeSize != m_configuredStripeSize ||
           m_useableBlocks != m_configuredUseableBlocks || !(m_raid == m_configuredRaid) ||
           !Planner::sameDrives(m_dataDriveMap, m_configuredDataDriveMap) ||
           !(m_parityDistribution == m_configuredParityDistribution) || !(m_parityShift == m_configuredParityShift) ||
           m_ioBypass != m_configuredIoBypass;
}

void VirtualLogicalDrive::alignOffset(std::uint64_t& offset, std::uint32_t alignment)
{
    if (m_configuredAlignmentSize < alignment) {
        // An alignment with no usable unit is not taken on.
        const std::uint16_t unit = Planner::alignmentUnit(alignment);
        if (unit != 0) {
            m_alignmentSize = alignment;
        }
        offset = Planner::roundUp(offset, unit);
        return;
    }
    offset = Planner::roundUp(offset, Planner::alignmentUnit(m_configuredAlignmentSize));
}

void VirtualLogicalDrive::assignToArray(const DriveMap& targetDrives, std::uint16_t physicalDriveCount)
{
    Planner::addDrives(m_configuredDataDriveMap, targetDrives);
    Planner::addDrives(m_dataDriveMap, targetDrives);
    m_physicalDriveCount = physicalDriveCount;
}

bool VirtualLogicalDrive::validate() const
{
    Common::DebugLog log;
    if (Planner::isParityGroupRaid(m_raid)) {
        std::uint16_t data = 0;
        if (m_parityGroupCount == 0 ||
            !Schema::LogicalDriveGeometry::calculateDataDriveCount(m_raid, Planner::driveCount(m_dataDriveMap), m_parityGroupCount, data)) {
            log.printf("The parity group count is not valid for this volume");
            return false;
        }
    }
    if (m_stripeSize != m_configuredStripeSize) {
        const Common::shared_ptr<Core::Device> controller = servingController(m_device);
        const std::uint32_t cache =
            controller ? numberOf<std::uint32_t>(*controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) : 0;
        const std::uint32_t planned =
            std::uint32_t{m_stripeSize} * Planner::dataDriveCount(m_raid, Planner::driveCount(m_dataDriveMap), m_parityGroupCount);
        const std::uint32_t configured =
            std::uint32_t{m_configuredStripeSize} *
            Planner::dataDriveCount(m_configuredRaid, Planner::driveCount(m_configuredDataDriveMap), m_configuredParityGroupCount);
        if (Common::leastCommonMultiple(planned, configured) > cache) {
            log.printf("Stripe size migration not possible due to cache size");
            return false;
        }
    }
    if (!isValidOffsetIncrease()) {
        log.printf("Not a valid increase in offset");
        return false;
    }
    return true;
}

bool VirtualLogicalDrive::isValidOffsetIncrease() const
{
    const bool movesUp = m_configuredDataOffset < m_dataOffset && overlapsConfiguredExtent();
    if (!movesUp) {
        return true;
    }
    const std::uint16_t configured =
        Planner::dataDriveCount(m_configuredRaid, Planner::driveCount(m_configuredDataDriveMap), m_configuredParityGroupCount);
    const std::uint16_t planned = Planner::dataDriveCount(m_raid, Planner::driveCount(m_dataDriveMap), m_parityGroupCount);
    return configured >= planned;
}

bool VirtualLogicalDrive::overlapsConfiguredExtent() const
{
    const std::uint64_t p0 = m_dataOffset;
    const std::uint64_t p1 = m_dataOffset + m_blocksPerDrive - 1;
    const std::uint64_t c0 = m_configuredDataOffset;
    const std::uint64_t c1 = m_configuredDataOffset + m_configuredBlocksPerDrive - 1;
    return (c0 <= p0 && p0 <= c1) || (c0 <= p1 && p1 <= c1) || (p0 <= c0 && p1 >= c1);
}

}  // namespace Operations
