#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "core/OperationReturn.h"
#include "schema/SchemaDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/IMHandle.h"

namespace Schema {

class StorageSystem;
using VisitorStorageSystem = DeviceVisitor<StorageSystem>;

// An external storage system: one box, however many host paths lead to it, keyed by its
// chassis serial number. Controller and SCSI commands sent to it go to the first of its
// controller paths in path order; the devices below it forward theirs to it. It keeps the
// box's controller paths, the selective-presentation access entries, its product id and
// bus type text and the preferred-path map of its logical drives. Unlike every other
// device it keeps its own lock when it is published below the root.
class StorageSystem : public SchemaDevice<StorageSystem, Core::DeviceComposite, 4, ConcreteTOLKDevice,
                                          ConcreteSCSIDevice> {
public:
    // The HBA port of a path that has none.
    static constexpr std::uint8_t HBA_PORT_NOT_APPLICABLE = 0xFF;
    // The bus type code of a box attached over SCSI, and the largest transfer it takes.
    static constexpr std::uint8_t BUS_TYPE_SCSI = 3;
    static constexpr std::uint32_t SCSI_MAX_TRANSFER_LENGTH = 500000;
    // The address byte of a storage system's controller channel.
    static constexpr std::uint8_t ADDRESS_BYTE = 1;

    // One controller of the box as reached over one host path.
    struct ControllerInfo {
        IMHandle handle = 0;      // the box's controller
        IMHandle hostHandle = 0;  // the adapter or controller it is reached through
        bool active = false;      // serves the box at present
        Common::string serialNumber;
        std::uint8_t slot = 0;    // position in the redundant pair, 0 or 1
        std::uint8_t hbaPort = HBA_PORT_NOT_APPLICABLE;
        std::uint8_t busType = 0; // 0 ISA, 1 EISA, 2 PCI, 3 SCSI, 4 Fibre Channel
    };

    using AccessEntry = Common::pair<unsigned short, Common::string>;
    using AccessList = Common::list<AccessEntry>;
    using ControllerList = Common::list<ControllerInfo>;

    // Binds both channels to the first path, publishes the type and the chassis serial
    // number.
    StorageSystem(const ControllerInfo& firstController, const std::uint16_t& maxLogicalDrives,
                  const std::uint16_t& maxPhysicalDrives, const Common::string& chassisSerialNumber,
                  const Common::string& productId, const Common::string& busType);
    StorageSystem(const StorageSystem& other) = default;
    StorageSystem& operator=(const StorageSystem&) = delete;
    ~StorageSystem() override = default;

    // Path order: active first, then the lower slot, the lower HBA port (no port last),
    // the lower host handle; true when a goes before b.
    static bool controllerRecordLess(const ControllerInfo& a, const ControllerInfo& b);

    // Adds a path in path order and binds both channels to the first path.
    void addController(const ControllerInfo& controller);
    void addInitiator(const AccessEntry& entry);
    void clearInitiatorList();
    void setPreferredPath(const bool& valid, const DriveMap& map);

    ControllerList& getControllerList() { return m_controllers; }
    AccessList& getInitiatorList() { return m_accessList; }
    Common::string getProductId() const { return m_productId; }
    Common::string getBusType() const { return m_busType; }
    // One bit per logical drive: the slot of the controller on the drive's preferred path.
    LogicalDriveMap& getPreferredPath() { return m_preferredPath; }
    bool isPreferredPathValid() const { return m_preferredPathValid; }

    // Takes over the twin's paths, access entries, texts and preferred-path map (not its
    // valid flag) and binds both channels to the first path.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // Finds the box's controllers again before re-enumerating below it.
    Core::OperationReturnList Reenumerate(Core::Device::ReenumeratePredicate& predicate) override;
    // Rebuilds the paths from a fresh enumeration of the machine's storage systems; a box
    // that is no longer found is left without paths. Always a success.
    Core::OperationReturn refreshControllers();
    // Drops every path and binds both channels to handle 0.
    void clearControllers();

    // 500000 for a box attached over SCSI, else 0 (no limit).
    std::uint32_t getMaxTransferLength() override;
    // Rescans every array controller below the box, stopping at the first that fails; the
    // box's own channel is not rescanned.
    bool rescan() override;

    // "SS:" and the chassis serial number: no parent part, whatever the path.
    Common::string pUniqueIDImpl() const override;
    // Any device with an equal chassis serial number attribute is the same box.
    bool IsSameDevice(const Core::Device* other) const override;
    // Two storage systems of the same chassis serial number.
    bool IsSameKey(const StorageSystem& other) const;

private:
    void bindChannels(const IMHandle& handle);
    void bindChannelsToFirstPath();

    AccessList m_accessList;
    ControllerList m_controllers;
    Common::string m_productId;
    Common::string m_busType;
    bool m_preferredPathValid = false;
    LogicalDriveMap m_preferredPath;
    // The key, fixed at construction, so that the unique ID is built without a lock.
    Common::string m_chassisSerialNumber;
};

// The fresh storage systems of the machine by chassis serial number; the map owns nothing.
using StorageSystemMap = Common::map<Common::string, StorageSystem*>;
// Fills the map with one new storage system per box found behind the machine's adapters
// and controllers: the storage-system discovery, which installs it at start-up.
using StorageSystemMapBuilder = void (*)(StorageSystemMap& systems);
// Installs the builder that refreshControllers uses; null: none, and a refresh leaves the
// paths as they are.
void setStorageSystemMapBuilder(StorageSystemMapBuilder builder);

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::StorageSystem>::sm_operations;
