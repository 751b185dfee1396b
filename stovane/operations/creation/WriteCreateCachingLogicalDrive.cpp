#include "operations/creation/WriteCreateCachingLogicalDrive.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/CachingVolumeRecord.h"
#include "operations/creation/WriteCreateCachingLogicalDriveFilter.h"
#include "operations/framework/OperationFramework.h"
#include "schema/Array.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Device = Interface::MAVEMod::Device;

bool is(const Core::Device& device, const char* name, const char* value)
{
    return device.HasAttributeAndIs(Common::string(name), Common::string(value));
}

std::uint64_t useableBlocks(const Core::Device& device)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(Common::string(Drive::ATTR_NAME_USEABLE_BLOCKS)));
}

Core::OperationReturn status(const char* text)
{
    return Core::OperationReturn(Common::string(text));
}

Core::OperationReturn invalidPrimary()
{
    Core::OperationReturn result;
    publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Drive::ATTR_NAME_PRIMARY_LUN_TO_CACHE, result);
    return result;
}

// The data logical drive the argument names by unique id, below the array's controller.
Common::shared_ptr<Core::Device> namedPrimary(const WriteCreateLogicalDrive& operation, Schema::Array& array)
{
    const Common::string name(Drive::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    if (!operation.HasArgument(name))
        return {};
    Core::DeviceFinder finder(findArrayController(array.GetSharedPtr()));
    finder.AddCriterion(Core::Attribute(Common::string(Device::ATTR_NAME_UNIQUE_ID),
                                        Core::AttributeValue(operation.GetArgumentValueFor(name).c_str())));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

Common::list<std::uint32_t> WriteCreateCachingLogicalDrive::m_supportedAlgorithms;

WriteCreateCachingLogicalDrive::WriteCreateCachingLogicalDrive()
{
    m_cachingVolume = true;
    m_appliedToArray = false;
    m_primaryLogicalDriveNumber = 0;
}

bool WriteCreateCachingLogicalDrive::isUncachedDataLogicalDrive(const Core::Device& device)
{
    return is(device, Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) &&
           is(device, Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE, Drive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) &&
           is(device, Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
}

Common::shared_ptr<Core::Device> WriteCreateCachingLogicalDrive::findCachingArray(const Common::shared_ptr<Core::Device>& controller)
{
    if (!controller)
        return {};
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Common::string(ArrayNames::ATTR_NAME_ARRAY_TYPE),
                                        Core::AttributeValue(ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// The data logical drive and the caching arguments are checked before the first command: a
// cache volume made for a drive or with parameters the cache cannot take would have to be
// taken back out of the configuration.
Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::Array& array)
{
    m_appliedToArray = true;
    if (!is(array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE))
        return status(Status::ATTR_VALUE_STATUS_FAILURE);
    const Common::shared_ptr<Core::Device> primary = namedPrimary(*this, array);
    if (!primary || !isUncachedDataLogicalDrive(*primary))
        return invalidPrimary();
    return createOn(array);
}

Core::OperationReturn WriteCreateCachingLogicalDrive::createOn(Schema::Array& cachingArray)
{
    Core::OperationReturn checked;
    if (!checkCachingVolumeArguments(*this, cachingArray, checked))
        return checked;
    return WriteCreateLogicalDrive::visit(cachingArray);
}

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    m_appliedToArray = false;
    m_primaryLogicalDriveNumber = drive.getDriveNumber();
    if (!isUncachedDataLogicalDrive(drive))
        return invalidPrimary();
    const Common::shared_ptr<Core::Device> found = findCachingArray(findOwningController(drive.GetSharedPtr()));
    auto* cachingArray = dynamic_cast<Schema::Array*>(found.get());
    if (cachingArray == nullptr)
        return status(Status::ATTR_VALUE_STATUS_FAILURE);
    return createOn(*cachingArray);
}

Common::string WriteCreateCachingLogicalDrive::pNameImpl() const
{
    return Common::string(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
}

Common::shared_ptr<Core::Filter> WriteCreateCachingLogicalDrive::pFilterImpl() const
{
    initSupportedAlgorithms();
    return Common::shared_ptr<Core::Filter>(new WriteCreateCachingLogicalDriveFilter);
}

void WriteCreateCachingLogicalDrive::initSupportedAlgorithms()
{
    m_supportedAlgorithms.clear();
    m_supportedAlgorithms.push_back(CachingMemory::ALGORITHM_HASHING);
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableDraskelDebug)
        return;
    m_supportedAlgorithms.push_back(CachingMemory::ALGORITHM_SIMPLE);
    m_supportedAlgorithms.push_back(CachingMemory::ALGORITHM_ONE_LINE);
    m_supportedAlgorithms.push_back(CachingMemory::ALGORITHM_REGIONAL);
}

std::uint64_t WriteCreateCachingLogicalDrive::getMaxCacheableSize()
{
    std::uint64_t best = 0;
    for (const std::uint32_t algorithm : m_supportedAlgorithms) {
        const std::uint64_t size = CachingMemory::getMaxDataVolumeSize(algorithm);
        if (size > best && CachingMemory::getCachingLineCount(algorithm) >= MIN_CACHE_LINES)
            best = size;
    }
    return best;
}

std::uint64_t WriteCreateCachingLogicalDrive::getMaxCacheableSize(const Common::shared_ptr<Core::Device>& device)
{
    CachingMemory::readCachingMemoryInfo(device);
    return getMaxCacheableSize();
}

Common::list<Common::shared_ptr<Core::Device>>
WriteCreateCachingLogicalDrive::findCacheableLogicalDrives(std::uint32_t algorithm,
                                                           const Common::shared_ptr<Core::Device>& device) const
{
    Common::list<Common::shared_ptr<Core::Device>> cacheable;
    CachingMemory::readCachingMemoryInfo(device);
    const std::uint64_t limit = CachingMemory::getMaxDataVolumeSize(algorithm);
    Common::list<Common::shared_ptr<Core::Device>> drives;
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Common::string(Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        const std::uint64_t blocks = useableBlocks(*drive);
        if (isUncachedDataLogicalDrive(*drive) && is(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK) &&
            !is(*drive, Drive::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Drive::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS) &&
            blocks <= limit && blocks >= MIN_CACHEABLE_BLOCKS)
            cacheable.push_back(drive);
    }
    return cacheable;
}

}  // namespace Operations
