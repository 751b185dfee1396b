#include "operations/topology/DiscoverStorageSystem.h"

#include <vector>

#include "commands/ControllerCommand.h"
#include "commands/ReplyConsistency.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigurationReadNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/topology/ArrayControllerIterator.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/DriveLimits.h"
#include "operations/topology/InformationManagerWalk.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/iterators/HostBusAdapterIterator.h"
#include "transport/iterators/RemoteDeviceIterator.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod::StorageSystem;

constexpr std::uint8_t REMOTE_ADDRESS_BYTE = 1;
constexpr std::size_t BOX_PRODUCT_ID_OFFSET = 60;
constexpr std::size_t PRODUCT_ID_WIDTH = 16;
constexpr std::size_t CHASSIS_SERIAL_OFFSET = 4;
constexpr std::size_t CHASSIS_SERIAL_WIDTH = 40;
constexpr std::size_t CONTROLLER_SERIAL_OFFSET = 44;
constexpr std::size_t CONTROLLER_SERIAL_WIDTH = 32;
constexpr std::size_t CURRENT_MODE_OFFSET = 1;
constexpr std::size_t CONTROLLER_STATUS_OFFSET = 2;
constexpr std::size_t SLOT_FLAGS_OFFSET = 8;

std::vector<IMHandle> hostHandles()
{
    std::vector<IMHandle> hosts;
    HostBusAdapterIterator adapters;
    hosts.insert(hosts.end(), adapters.begin(), adapters.end());
    ArrayControllerIterator controllers;
    hosts.insert(hosts.end(), controllers.begin(), controllers.end());
    return hosts;
}

// The box's own name, for the boxes whose remote controllers report the name of their line.
Common::string boxName(const Common::string& name, ConcreteTOLKDevice& controller)
{
    if (name != Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL &&
        name != Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF) {
        return name;
    }
    SenseControllerCommand<SenseExternalBoxParametersTrait> box;
    if (!box.execute(&controller)) {
        return name;
    }
    return lookupStorageSystemNameByProductId(replyOf(box).rawText(BOX_PRODUCT_ID_OFFSET, PRODUCT_ID_WIDTH));
}

Schema::StorageSystem* newStorageSystem(const Schema::StorageSystem::ControllerInfo& record,
                                        ConcreteTOLKDevice& controller, const Common::string& key,
                                        const Common::string& productId, const Common::string& busType)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.execute(&controller);
    const DriveLimits limits = driveLimitsOf(replyOf(identify));
    return new Schema::StorageSystem(record, limits.logical, limits.physical, key, productId, busType);
}

// The remote controller as one of a storage system's; false when it could not be identified
// (its subsystem information, which names its box, did not come back whole). A remote
// controller of a product that is no storage system the program shows is left out as such.
bool addRemoteDevice(Schema::StorageSystemMap& systems, IMHandle host, IMHandle remote,
                     const ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info)
{
    ConcreteTOLKDevice controller(remote, REMOTE_ADDRESS_BYTE, DEFAULT_DRIVE_LIMITS.logical, DEFAULT_DRIVE_LIMITS.physical);
    Schema::StorageSystem::ControllerInfo record;
    record.handle = remote;
    record.hostHandle = host;
    record.busType = info.busType;
    readControllerRedundancy(controller, record.active, record.slot);
    if (info.busType == Schema::StorageSystem::BUS_TYPE_SCSI) {
        record.hbaPort = info.port;
    }
    const Common::string productId(info.productId, sizeof info.productId);
    const Common::string name = boxName(lookupStorageSystemNameByProductId(productId), controller);
    if (name.empty() || !WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(name)) {
        return true;
    }
    SenseControllerCommand<SenseSubsystemInformationTrait> information;
    if (!information.execute(&controller) ||
        ReplyConsistency::verdictOf(information) != ReplyConsistency::Verdict::WHOLE) {
        return false;
    }
    const ReplyView reply = replyOf(information);
    const Common::string key = reply.text(CHASSIS_SERIAL_OFFSET, CHASSIS_SERIAL_WIDTH);
    record.serialNumber = reply.text(CONTROLLER_SERIAL_OFFSET, CONTROLLER_SERIAL_WIDTH);
    const auto known = systems.find(key);
    if (known != systems.end()) {
        known->second->addController(record);
        return true;
    }
    Schema::StorageSystem* system = newStorageSystem(record, controller, key, productId, busTypeName(info.busType));
    publishText(*system, Storage::ATTR_NAME_STORAGE_SYSTEM_NAME, name);
    systems[key] = system;
    return true;
}

// Fills the map as scanStorageSystems does; the remote controllers that could not be
// identified, those the library lists without their record among them.
std::size_t scanRemoteControllers(Schema::StorageSystemMap& systems)
{
    std::size_t unidentified = 0;
    for (IMHandle host : hostHandles()) {
        RemoteDeviceIterator remotes(host);
        unidentified += remotes.unreadCount();
        for (const IMHandle& remote : remotes) {
            unidentified += addRemoteDevice(systems, host, remote, remotes.getInfo(remote)) ? 0 : 1;
        }
    }
    return unidentified;
}

}  // namespace

void readControllerRedundancy(TOLKDevice& controller, bool& active, std::uint8_t& slot)
{
    SenseControllerCommand<SenseRedundantParameterTrait> redundancy;
    redundancy.execute(&controller);
    const ReplyView reply = replyOf(redundancy);
    slot = reply.byte(SLOT_FLAGS_OFFSET) & 0x01;
    const std::uint8_t mode = reply.byte(CURRENT_MODE_OFFSET);
    active = true;
    if (mode == 0) {
        return;
    }
    active = (mode & 0x18) != 0 || ((mode & 0x03) != 0 && (reply.byte(CONTROLLER_STATUS_OFFSET) & 0x04) != 0);
}

void scanStorageSystems(Schema::StorageSystemMap& systems)
{
    scanRemoteControllers(systems);
}

Core::OperationReturn DiscoverStorageSystem::visit(Schema::ModRoot& root)
{
    Schema::StorageSystemMap systems;
    const std::size_t unidentified = scanRemoteControllers(systems);
    publishInformationManagerVersion(root);
    publishUnidentifiedCount(root, Interface::StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS,
                             unidentified);
    for (auto& entry : systems) {
        root.PublishDevice(Common::shared_ptr<Core::Device>(entry.second));
    }
    return Core::OperationReturn();
}

}  // namespace Operations
