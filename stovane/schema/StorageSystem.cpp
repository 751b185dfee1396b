#include "schema/StorageSystem.h"

#include <atomic>

#include "core/AttributeValue.h"
#include "core/DeviceFinder.h"
#include "core/OperationListing.h"
#include "core/ReenumerationLock.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::StorageSystem>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::StorageSystem;

constexpr const char* UNIQUE_ID_TAG = "SS:";

// The preferred-path map of a box not read yet: the 4-byte current-LUN-ownership map of the
// redundant-controller parameters, all zero.
constexpr std::uint32_t PREFERRED_PATH_LOCATION = 124;
constexpr std::uint32_t PREFERRED_PATH_BYTES = 4;

class EmptyPreferredPathMap : public DriveMap {
public:
    EmptyPreferredPathMap()
    {
        bind(PREFERRED_PATH_LOCATION, PREFERRED_PATH_BYTES, 0, 0);
        allocate();
    }
};

std::atomic<StorageSystemMapBuilder> installedBuilder = nullptr;

// Inserts the record before the first record it goes before, so the list stays in path
// order and records equal in every key keep the order they came in.
void InsertInPathOrder(StorageSystem::ControllerList& list, const StorageSystem::ControllerInfo& record)
{
    auto position = list.begin();
    while (position != list.end() && !StorageSystem::controllerRecordLess(record, *position)) {
        ++position;
    }
    list.insert(position, record);
}

}  // namespace

void setStorageSystemMapBuilder(StorageSystemMapBuilder builder)
{
    installedBuilder = builder;
}

StorageSystem::StorageSystem(const ControllerInfo& firstController, const std::uint16_t& maxLogicalDrives,
                             const std::uint16_t& maxPhysicalDrives, const Common::string& chassisSerialNumber,
                             const Common::string& productId, const Common::string& busType)
    : SchemaDevice(ConcreteTOLKDevice(firstController.handle, ADDRESS_BYTE, maxLogicalDrives, maxPhysicalDrives),
                   ConcreteSCSIDevice(firstController.handle)),
      m_productId(productId),
      m_busType(busType),
      m_preferredPath(EmptyPreferredPathMap()),
      m_chassisSerialNumber(chassisSerialNumber)
{
    m_shareParentMutex = false;
    addController(firstController);
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_STORAGE_SYSTEM));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER, chassisSerialNumber));
}

bool StorageSystem::controllerRecordLess(const ControllerInfo& a, const ControllerInfo& b)
{
    if (a.active != b.active) {
        return a.active;
    }
    if (a.slot != b.slot) {
        return a.slot < b.slot;
    }
    if (a.hbaPort != b.hbaPort) {
        return a.hbaPort < b.hbaPort;
    }
    return a.hostHandle < b.hostHandle;
}

void StorageSystem::addController(const ControllerInfo& controller)
{
    InsertInPathOrder(m_controllers, controller);
    bindChannelsToFirstPath();
}

void StorageSystem::addInitiator(const AccessEntry& entry)
{
    m_accessList.push_back(entry);
}

void StorageSystem::clearInitiatorList()
{
    m_accessList.clear();
}

void StorageSystem::setPreferredPath(const bool& valid, const DriveMap& map)
{
    m_preferredPathValid = valid;
    m_preferredPath = LogicalDriveMap(map);
}

void StorageSystem::UpdateFrom(const Common::shared_ptr<Core::Device>& twin)
{
    const auto* fresh = dynamic_cast<const StorageSystem*>(twin.get());
    if (fresh == nullptr) {
        return;
    }
    m_accessList = fresh->m_accessList;
    m_productId = fresh->m_productId;
    m_busType = fresh->m_busType;
    m_controllers.clear();
    for (const ControllerInfo& record : fresh->m_controllers) {
        InsertInPathOrder(m_controllers, record);
    }
    m_preferredPath = fresh->m_preferredPath;
    bindChannelsToFirstPath();
}

Core::OperationReturnList StorageSystem::Reenumerate(Core::Device::ReenumeratePredicate& predicate)
{
    Core::ReenumerationLock reenumeration;
    Core::HeldDeviceLock lock(*this);
    NotifyBeforeReenumerate();
    Core::OperationReturn refreshed = refreshControllers();
    if (!refreshed.IsSuccess()) {
        Core::OperationReturnList only;
        only.push_back(refreshed);
        return only;
    }
    return pReenumerateImpl(predicate);
}

Core::OperationReturn StorageSystem::refreshControllers()
{
    const StorageSystemMapBuilder builder = installedBuilder;
    if (builder == nullptr) {
        return Core::OperationReturn();
    }
    StorageSystemMap systems;
    builder(systems);
    bool found = false;
    for (auto& entry : systems) {
        Common::shared_ptr<Core::Device> fresh(entry.second);
        if (entry.first == m_chassisSerialNumber) {
            UpdateFrom(fresh);
            found = true;
        }
    }
    if (!found) {
        clearControllers();
    }
    return Core::OperationReturn();
}

void StorageSystem::clearControllers()
{
    m_controllers.clear();
    bindChannels(0);
}

std::uint32_t StorageSystem::getMaxTransferLength()
{
    if (m_controllers.empty() || m_controllers.begin()->busType != BUS_TYPE_SCSI) {
        return 0;
    }
    return SCSI_MAX_TRANSFER_LENGTH;
}

bool StorageSystem::rescan()
{
    Core::DeviceFinder finder(GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    Common::list<Common::shared_ptr<Core::Device>> controllers;
    finder.Find(controllers, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& device : controllers) {
        auto* controller = dynamic_cast<ArrayController*>(device.get());
        if (controller != nullptr && !static_cast<SCSIDevice&>(*controller).rescan()) {
            return false;
        }
    }
    return true;
}

Common::string StorageSystem::pUniqueIDImpl() const
{
    return Common::string(UNIQUE_ID_TAG) + m_chassisSerialNumber;
}

bool StorageSystem::IsSameDevice(const Core::Device* other) const
{
    if (other == nullptr || !other->HasAttribute(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER)) {
        return false;
    }
    return other->GetValueFor(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER) == m_chassisSerialNumber;
}

bool StorageSystem::IsSameKey(const StorageSystem& other) const
{
    return m_chassisSerialNumber == other.m_chassisSerialNumber;
}

void StorageSystem::bindChannels(const IMHandle& handle)
{
    ConcreteTOLKDevice::setHandle(handle);
    ConcreteSCSIDevice::setHandle(handle);
}

void StorageSystem::bindChannelsToFirstPath()
{
    if (!m_controllers.empty()) {
        bindChannels(m_controllers.begin()->handle);
    }
}

}  // namespace Schema
