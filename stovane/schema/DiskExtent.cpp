#include "schema/DiskExtent.h"

#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::DiskExtent>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::DiskExtent;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char* UNIQUE_ID_TAG = ",DE:";

// The ID of the nearest logical drive from the device upward; empty when there is none.
Common::string LogicalDriveUniqueID(const Common::shared_ptr<Core::Device>& start)
{
    Core::DeviceFinder finder(start);
    finder.AddCriterion(Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Common::shared_ptr<Core::Device> logicalDrive = finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
    return logicalDrive ? logicalDrive->GetUniqueID() : Common::string();
}

}  // namespace

DiskExtent::DiskExtent(const std::uint32_t& number, const std::uint64_t& startBlocks,
                       const std::uint64_t& sizeBlocks, const Common::string& mountPoint)
{
    PublishAttribute(Core::Attribute(ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_DISK_EXTENT));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DISK_EXTENT_NUMBER, Common::printfText("%u", number)));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DISK_EXTENT_OFFSET,
                                     Common::printfText("%llu", static_cast<unsigned long long>(startBlocks))));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DISK_EXTENT_SIZE,
                                     Common::printfText("%llu", static_cast<unsigned long long>(sizeBlocks))));
    if (!mountPoint.empty()) {
        PublishAttribute(Core::Attribute(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, mountPoint));
    }
}

bool DiskExtent::IsSameDevice(const Core::Device* other) const
{
    return other != nullptr && other->HasAttributeAndIs(ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_DISK_EXTENT) &&
           HaveEqualAttribute(*this, *other, Names::ATTR_NAME_DISK_EXTENT_NUMBER);
}

Common::string DiskExtent::pUniqueIDImpl() const
{
    Common::string prefix = HasParent() ? LogicalDriveUniqueID(GetParent()) : Common::string();
    return prefix + UNIQUE_ID_TAG + GetValueFor(Names::ATTR_NAME_DISK_EXTENT_NUMBER);
}

}  // namespace Schema
