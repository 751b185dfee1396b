#include "operations/config_maintenance/VirtualArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "commands/LogicalDriveCommand.h"
#include "commands/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/drive_info/LogicalDriveAlignment.h"
#include "schema/ExecuteCommand.h"
#include "schema/Array.h"
#include "schema/LogicalDriveGeometry.h"

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

template <class T>
T numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<T>(device.GetValueFor(name));
}

VirtualLogicalDrive plannedDrive(const Common::shared_ptr<Core::Device>& device)
{
    VirtualLogicalDrive drive;
    drive.device = device;
    drive.number = numberOf<std::uint16_t>(*device, DriveNames::ATTR_NAME_DRIVE_NUMBER);
    drive.blocksPerDrive = numberOf<std::uint64_t>(*device, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
    drive.configuredDataOffset = numberOf<std::uint64_t>(*device, DriveNames::ATTR_NAME_DATA_OFFSET);
    drive.dataOffset = drive.configuredDataOffset;
    drive.configuredAlignmentSize = numberOf<std::uint32_t>(*device, DriveNames::ATTR_NAME_ALIGNMENT_SIZE);
    drive.alignmentSize = drive.configuredAlignmentSize;
    return drive;
}

// The configuration's alignment field holds the power of two of the alignment in blocks; an
// alignment that is no such power leaves the field as it is.
void storeAlignment(LOGICAL_DRIVE_CONFIG& record, std::uint32_t alignment)
{
    const std::uint32_t blocks = Operations::alignmentInBlocks(alignment);
    if (std::has_single_bit(blocks) && alignment % Operations::BLOCK_BYTES == 0) {
        record.bLogicalDriveAlignment = static_cast<std::uint8_t>(std::countr_zero(blocks));
    }
}

// The stored plans by their array's unique id.
struct StoredPlans {
    std::mutex guard;
    std::map<std::string, Common::shared_ptr<VirtualArray>> plans;
};

StoredPlans& storedPlans()
{
    static StoredPlans stored;
    return stored;
}

}  // namespace

VirtualArray::VirtualArray(const Common::shared_ptr<Core::Device>& array)
    : m_arrayDevice(array)
    , m_alignmentSize(numberOf<std::uint32_t>(*array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE))
    , m_totalBlocksPerDrive(numberOf<std::uint64_t>(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    Core::DeviceFinder finder(array);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& device : found) {
        m_logicalDrives.push_back(plannedDrive(device));
    }
    std::stable_sort(m_logicalDrives.begin(), m_logicalDrives.end(), [](const VirtualLogicalDrive& left, const VirtualLogicalDrive& right) {
        return left.configuredDataOffset < right.configuredDataOffset;
    });
}

void VirtualArray::alignLogicalDrives()
{
    std::uint64_t end = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        drive.alignmentSize = std::max(drive.configuredAlignmentSize, m_alignmentSize);
        drive.dataOffset = Operations::roundUpToMultiple(end, Operations::alignmentInBlocks(drive.alignmentSize));
        end = drive.dataOffset + drive.blocksPerDrive;
    }
}

bool VirtualArray::fits() const
{
    return std::all_of(m_logicalDrives.begin(), m_logicalDrives.end(), [this](const VirtualLogicalDrive& drive) {
        const std::uint64_t end = drive.dataOffset + drive.blocksPerDrive;
        return end >= drive.dataOffset && end <= m_totalBlocksPerDrive;
    });
}

Core::OperationReturn VirtualArray::commit(bool skipFitCheck)
{
    if (!skipFitCheck && !fits()) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (!drive.isModified()) {
            continue;
        }
        const Core::OperationReturn result = rewrite(drive);
        if (!result.IsSuccess()) {
            return result;
        }
    }
    return Core::OperationReturn();
}

Core::OperationReturn VirtualArray::rewrite(const VirtualLogicalDrive& drive)
{
    auto* array = dynamic_cast<Schema::Array*>(m_arrayDevice.get());
    if (array == nullptr) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
    configuration.setLogicalDriveNumber(drive.number);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
    status.setLogicalDriveNumber(drive.number);
    if (!Operations::executeCommand(configuration, *array, result) || !Operations::executeCommand(status, *array, result) || !result.IsSuccess()) {
        return result;
    }
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, configuration.data(), std::min<std::size_t>(sizeof record, configuration.size()));
    if (!Schema::LogicalDriveGeometry::setDataOffset(*drive.device, record, drive.dataOffset)) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    storeAlignment(record, drive.alignmentSize);
    Schema::LogicalDriveGeometry::setConfigModVersion(*array, record, true);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(configuration.size());
    write.buffer() = configuration.buffer();
    std::memcpy(write.data(), &record, std::min<std::size_t>(sizeof record, write.size()));
    write.setLogicalDriveNumber(drive.number);
    Operations::executeCommand(write, *array, result);
    return result;
}

Common::shared_ptr<VirtualArray> VirtualArrayFactory::getVirtualArray(const Common::shared_ptr<Core::Device>& array)
{
    const std::string key = array->GetUniqueID().c_str();
    if (key.empty()) {
        return Common::shared_ptr<VirtualArray>();
    }
    StoredPlans& stored = storedPlans();
    const std::lock_guard<std::mutex> lock(stored.guard);
    const auto found = stored.plans.find(key);
    if (found != stored.plans.end()) {
        return found->second;
    }
    Common::shared_ptr<VirtualArray> plan(new VirtualArray(array));
    stored.plans.emplace(key, plan);
    return plan;
}

void VirtualArrayFactory::releaseVirtualArray(const Common::shared_ptr<VirtualArray>& plan)
{
    StoredPlans& stored = storedPlans();
    const std::lock_guard<std::mutex> lock(stored.guard);
    for (auto entry = stored.plans.begin(); entry != stored.plans.end(); ++entry) {
        if (entry->second.get() == plan.get()) {
            stored.plans.erase(entry);
            return;
        }
    }
}
