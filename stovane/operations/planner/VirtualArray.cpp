#include "operations/planner/VirtualArray.h"

#include <vector>

#include "common/DebugLog.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "schema/Array.h"
#include "schema/OwningController.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace CapabilityNames = Interface::MAVEMod::Capability;

template <class T>
T numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<T>(device.GetValueFor(name));
}

Common::shared_ptr<Core::Capability> childWith(const Common::shared_ptr<Core::Capability>& parent, const char* name, const char* value)
{
    if (!parent) {
        return parent;
    }
    Core::CapabilityFinder finder(parent);
    finder.AddCriterion(Core::Attribute(name, value));
    return finder.Find();
}

// Whether the level is offered under the RAID capability, and its default strip size.
bool readRaidOffer(const Common::shared_ptr<Core::Capability>& raids, const char* level, std::uint16_t& defaultStripeSize)
{
    defaultStripeSize = 0;
    const Common::shared_ptr<Core::Capability> offer = childWith(raids, DriveNames::ATTR_NAME_RAID, level);
    if (!offer) {
        return false;
    }
    const Common::shared_ptr<Core::Capability> strips = childWith(offer, CapabilityNames::ATTR_NAME_ATTRIBUTE_NAME, DriveNames::ATTR_NAME_STRIPE_SIZE);
    const Common::shared_ptr<Core::Capability> chosen =
        childWith(strips, CapabilityNames::ATTR_NAME_DEFAULT_VALUE, CapabilityNames::ATTR_VALUE_DEFAULT_VALUE_TRUE);
    if (chosen) {
        defaultStripeSize = Common::toNumber<std::uint16_t>(chosen->GetValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE));
    }
    return true;
}

bool extentsOverlap(const VirtualLogicalDrive& left, const VirtualLogicalDrive& right)
{
    if (left.m_blocksPerDrive == 0 || right.m_blocksPerDrive == 0) {
        return false;
    }
    return left.m_dataOffset < right.plannedEnd() && right.m_dataOffset < left.plannedEnd();
}

}  // namespace

VirtualArray::VirtualArray(const Common::shared_ptr<Core::Device>& array)
    : m_dataDriveMap(Planner::emptyDriveMap(Planner::SMALL_MAP_BYTES))
    , m_configuredDataDriveMap(m_dataDriveMap)
    , m_spareDriveMap(m_dataDriveMap)
{
    if (!array) {
        return;
    }
    m_dataDriveMap = Planner::driveMapFor(dynamic_cast<TOLKDevice*>(array.get()));
    m_configuredDataDriveMap = m_dataDriveMap;
    m_spareDriveMap = m_dataDriveMap;
    m_arrayDevice = array;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(array);
    if (Planner::alignmentSupport()) {
        m_alignmentSize = numberOf<std::uint32_t>(*array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE);
    }
    readRaidOffers(owner);
    m_configuredBlockSize = numberOf<std::uint16_t>(*array, ArrayNames::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE);
    m_risBlocksPerDrive = numberOf<std::uint32_t>(*array, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE);
    m_configuredTotalBlocksPerDrive = numberOf<std::uint64_t>(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    m_blockSize = m_configuredBlockSize;
    m_totalBlocksPerDrive = m_configuredTotalBlocksPerDrive;
    if (const auto* schemaArray = dynamic_cast<const Schema::Array*>(array.get())) {
        Planner::addDrives(m_dataDriveMap, schemaArray->getDataDriveMap());
        Planner::addDrives(m_configuredDataDriveMap, schemaArray->getDataDriveMap());
        Planner::addDrives(m_spareDriveMap, schemaArray->getSpareDriveMap());
    }
    m_configuredAcceleratedIoPath =
        array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ACCELERATION_MODE, ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
    m_acceleratedIoPath = m_configuredAcceleratedIoPath;

    Common::list<Common::shared_ptr<Core::Device>> found;
    Core::DeviceFinder finder(array);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    const std::uint16_t physicalDrives = owner ? numberOf<std::uint16_t>(*owner, ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT) : 0;
    for (const Common::shared_ptr<Core::Device>& device : found) {
        VirtualLogicalDrive drive(device);
        Planner::addDrives(drive.m_dataDriveMap, m_configuredDataDriveMap);
        Planner::addDrives(drive.m_configuredDataDriveMap, m_configuredDataDriveMap);
        drive.m_physicalDriveCount = physicalDrives;
        m_logicalDrives.push_back(drive);
    }
    m_logicalDrives.sort([](const VirtualLogicalDrive& left, const VirtualLogicalDrive& right) {
        return left.m_configuredDataOffset < right.m_configuredDataOffset;
    });
}

void VirtualArray::readRaidOffers(const Common::shared_ptr<Core::Device>& owner)
{
    if (!owner) {
        return;
    }
    const bool isController = owner->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const char* readName = isController ? ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO
                                        : Interface::StorageMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_INFO;
    const Common::shared_ptr<Core::DeviceOperation> read = owner->GetOperation(Common::string(readName));
    if (!read) {
        return;
    }
    const Common::shared_ptr<Core::Capability> raids =
        childWith(read->GetCapability(owner), CapabilityNames::ATTR_NAME_ATTRIBUTE_NAME, DriveNames::ATTR_NAME_RAID);
    m_raid6Supported = readRaidOffer(raids, DriveNames::ATTR_VALUE_RAID_6, m_raid6DefaultStripeSize);
    m_raid5Supported = readRaidOffer(raids, DriveNames::ATTR_VALUE_RAID_5, m_raid5DefaultStripeSize);
}

std::uint64_t VirtualArray::usableBlocksPerDrive() const
{
    return m_totalBlocksPerDrive - m_risBlocksPerDrive;
}

bool VirtualArray::validate(bool skipFitCheck) const
{
    Common::DebugLog log;
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (!drive.validate()) {
            log.printf("Logical drive is not valid");
            return false;
        }
    }
    if (skipFitCheck) {
        return true;
    }
    const std::uint64_t usable = m_risBlocksPerDrive > m_totalBlocksPerDrive ? 0 : usableBlocksPerDrive();
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (drive.plannedEnd() < drive.m_dataOffset || drive.plannedEnd() > usable) {
            log.printf("Logical drives do not fit on array");
            return false;
        }
    }
    for (auto left = m_logicalDrives.begin(); left != m_logicalDrives.end(); ++left) {
        for (auto right = std::next(left); right != m_logicalDrives.end(); ++right) {
            if (extentsOverlap(*left, *right)) {
                log.printf("Logical drives overlap on array");
                return false;
            }
        }
    }
    return true;
}

bool VirtualArray::hasGaps() const
{
    if (!Planner::alignmentSupport()) {
        return false;
    }
    const VirtualLogicalDrive* before = nullptr;
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (before != nullptr && drive.m_dataOffset != before->plannedEnd()) {
            return true;
        }
        before = &drive;
    }
    return false;
}

}  // namespace Operations
