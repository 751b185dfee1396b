/*
 * Discovers array controllers and publishes each accepted one in the device tree, below the root
 * for controllers of the host and below a storage system for those it lists. Both visits identify
 * the controller, create it with a key that should stay the same across discoveries, publish the
 * attributes known so far, and then ask acceptByName whether it has a permitted name. Only then is
 * the firmware version read and the controller published. A rejected controller is released when
 * its shared pointer goes out of scope.
 */
#include "operations/topology/DiscoverArrayController.h"

#include "commands/ControllerCommand.h"
#include "commands/ReplyConsistency.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "interface/ConfigurationReadNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/topology/ArrayControllerIterator.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/DriveLimits.h"
#include "operations/topology/HostDeviceLocation.h"
#include "operations/topology/InformationManagerWalk.h"
#include "schema/ExecuteCommand.h"
#include "transport/ConcreteTOLKDevice.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
using HostRecord = ReveVad::REVEVAD_HOST_DEVICE_INFO;
using IdentifyController = SenseControllerCommand<IdentifyControllerTrait>;
using SubsystemInformation = SenseControllerCommand<SenseSubsystemInformationTrait>;

// Limits assumed before the controller's own are read, and where it gives them.
constexpr std::size_t FIRMWARE_REVISION_OFFSET = 5;
constexpr std::size_t FIRMWARE_REVISION_WIDTH = 4;
constexpr std::size_t CONTROLLER_SERIAL_OFFSET = 44;
constexpr std::size_t CACHE_SERIAL_OFFSET = 76;
constexpr std::size_t SERIAL_WIDTH = 32;
constexpr std::uint8_t HOST_ADDRESS_BYTE = 0;
// The values that mark a part of the PCI address as absent. Zero cannot serve for this, as pciKey
// treats it as an ordinary number.
constexpr std::uint16_t NO_PCI_DOMAIN = 0xFFFF;
constexpr std::uint8_t NO_PCI_NUMBER = 0xFF;

// The controller's serial number, or that of its cache when the first is blank. A failed command
// or two blank fields give the empty text, which sends controllerKey on to its next rule.
Common::string serialKey(SubsystemInformation& information, bool succeeded)
{
    if (!succeeded) {
        return Common::string();
    }
    const ReplyView reply = replyOf(information);
    const Common::string serial = reply.text(CONTROLLER_SERIAL_OFFSET, SERIAL_WIDTH).trim();
    return !serial.empty() ? serial : reply.text(CACHE_SERIAL_OFFSET, SERIAL_WIDTH).trim();
}

// Slot 3 gives "slot_3"; a location by cabinet and cell gives "slot_" and six numbers, so that
// equal slot numbers in different cabinets stay apart. A plain slot without a number gives the
// empty text.
Common::string slotKey(const HostRecord& record)
{
    if (record.slotKind == HostDeviceLocation::LOCATION_SLOT && record.slotNumber != HostDeviceLocation::NO_SLOT) {
        return Common::printfText("slot_%u", record.slotNumber);
    }
    if (record.slotKind == HostDeviceLocation::LOCATION_CABINET_CELL) {
        return Common::printfText("slot_%u_%u_%u_%u_%u_%u", record.slotNumber, record.cabinet, record.cell,
                                  record.ioCabinet, record.ioBay, record.ioChassis);
    }
    return Common::string();
}

// An absent part is left out together with its separator.
void appendPart(Common::string& key, unsigned value, unsigned none, bool last)
{
    if (value != none) {
        key += Common::printfText(last ? "%u" : "%u_", value);
    }
}

// Domain 0, bus 5, device 0, function 1 gives "0_5_0_1"; without a domain it is "5_0_1". A device
// that is not on the PCI bus gives the empty text.
Common::string pciKey(const HostRecord& record)
{
    Common::string key;
    if (record.busType != ReveVad::BusType::pci) {
        return key;
    }
    appendPart(key, record.pciDomain, NO_PCI_DOMAIN, false);
    appendPart(key, record.pciBus, NO_PCI_NUMBER, false);
    appendPart(key, record.pciDevice, NO_PCI_NUMBER, false);
    appendPart(key, record.pciFunction, NO_PCI_NUMBER, true);
    return key;
}

// The text that names the controller across discoveries: the first rule that gives one.
Common::string controllerKey(const Common::string& serial, const HostRecord& record, IMHandle handle)
{
    if (!serial.empty()) {
        return serial;
    }
    Common::string key = slotKey(record);
    if (!key.empty()) {
        // The one board id with a suffix gets a "b" after its slot, as in "slot_3b", which keeps
        // its key apart from that of another controller with the same slot text.
        return HostDeviceLocation::boardId(record, false) == HostDeviceLocation::SLOT_SUFFIX_BOARD_ID ? key + "b"
                                                                                                       : key;
    }
    key = pciKey(record);
    // The handle is the last resort, used when neither a serial number, a slot nor a PCI address
    // is known.
    return !key.empty() ? key : Common::printfText("%u", handle);
}

// The firmware revision as shown: for the Zoq Kestov family "0123" reads "1.23".
Common::string firmwareVersionText(const Common::string& revision, const Common::string& family)
{
    // Trimmed only for the test and the new form; a revision that is not rewritten is returned
    // with its padding.
    const Common::string trimmed = revision.trim();
    if (family != Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV ||
        trimmed.size() != FIRMWARE_REVISION_WIDTH) {
        return revision;
    }
    // Only a zero in the first place is dropped: "1234" reads "12.34" and "0012" reads "0.12".
    Common::string version = trimmed[0] == '0' ? Common::string() : trimmed.substr(0, 1);
    return version + trimmed.substr(1, 1) + "." + trimmed.substr(2, 2);
}

// Publishes what the host-device record tells. It has to run before acceptByName, because the
// first visit reads the subsystem id back from the controller as its lookup key.
void publishHostIdentity(Schema::ArrayController& controller, const HostRecord& record)
{
    publishText(controller, Controller::ATTR_NAME_LOCATION, Common::string(Controller::ATTR_VALUE_LOCATION_LOCAL));
    publishText(controller, Controller::ATTR_NAME_BUS_TYPE, busTypeName(record.busType));
    HostDeviceLocation::publishBladeSlot(controller, record);
    HostDeviceLocation::publishPciAddress(controller, record);
    HostDeviceLocation::publishSlotLocation(controller, record);
    HostDeviceLocation::publishSubsystemId(controller, HostDeviceLocation::boardId(record, false));
}

// Where the controllers the library lists but that could not be identified sit, as far as
// their host-device records tell, so that a command names them by their slots.
void publishUnidentifiedSlots(Schema::ModRoot& root, const std::vector<HostRecord>& records)
{
    const char* name = Interface::StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLER_SLOTS;
    Common::string slots;
    for (const HostRecord& record : records) {
        const Common::string slot = HostDeviceLocation::slotText(record);
        if (!slot.empty()) {
            // The conditional is evaluated before the append, so the comma stands only between
            // slots and not in front of the first.
            slots += slots.empty() ? slot : "," + slot;
        }
    }
    // Takes away a list left by an earlier discovery; otherwise slots would still be named after
    // their controllers became readable.
    if (slots.empty()) {
        root.UnpublishPrivateAttribute(Common::string(name));
        return;
    }
    publishPrivate(root, name, Common::Any(slots));
}

}  // namespace

// Publishes the name found for the key if the list of allowed names lets it pass. The answer is
// whether the controller has a name afterwards, so an unknown key or a name that is not allowed
// rejects a controller that had none.
bool DiscoverArrayController::acceptByName(Schema::ArrayController& controller, const Common::string& lookupKey)
{
    const Common::string name = lookupControllerNameByBoardId(lookupKey);
    if (!name.empty() && WriteAllowedControllerDiscovery::isControllerNameAllowed(name)) {
        publishText(controller, Controller::ATTR_NAME_CONTROLLER_NAME, name);
    }
    return controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME);
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot& root)
{
    Core::OperationReturn result;
    ArrayControllerIterator controllers;
    publishInformationManagerVersion(root);
    for (const IMHandle& handle : controllers) {
        const HostRecord& record = controllers.getHostDeviceInfo(handle);
        // A temporary device with the default drive limits, since the controller's own are known
        // only from the identify reply it is used to fetch.
        ConcreteTOLKDevice probe(handle, HOST_ADDRESS_BYTE, DEFAULT_DRIVE_LIMITS.logical, DEFAULT_DRIVE_LIMITS.physical);
        SubsystemInformation information;
        const bool informed = information.execute(&probe);
        IdentifyController identify;
        // The outcome is not tested here: driveLimitsOf puts the defaults where the reply gives 0,
        // and the controller can still be created and named by its host-device record.
        identify.execute(&probe);
        const DriveLimits limits = driveLimitsOf(replyOf(identify));
        auto* controller = new Schema::ArrayController(handle, HOST_ADDRESS_BYTE, limits.logical, limits.physical,
                                                       controllerKey(serialKey(information, informed), record, handle));
        const Common::shared_ptr<Core::Device> owned(controller);
        controller->setIdentifyFlags(recordOf<IDENTIFY_CONTROLLER>(identify));
        publishHostIdentity(*controller, record);
        if (!acceptByName(*controller, controller->GetValueFor(Controller::ATTR_NAME_SUBSYSTEM_ID))) {
            continue;
        }
        // Read before publishing, so the controller enters the tree with its version. A failed
        // read goes into the result but does not keep the controller out.
        result = readFirmwareVersion(*controller);
        root.PublishDevice(owned);
    }
    // Both are published after the loop on each discovery, also when no controller was listed, so
    // the root does not keep the figures of an earlier one.
    publishUnidentifiedCount(root, Interface::StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLERS,
                             controllers.unreadCount());
    publishUnidentifiedSlots(root, controllers.unreadRecords());
    return result;
}

// Here the identity comes from the storage system: it answers the identify command, gives the
// drive limits and bus type, and its product id is the lookup key for the controller's name.
Core::OperationReturn DiscoverArrayController::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result;
    for (const Schema::StorageSystem::ControllerInfo& record : storageSystem.getControllerList()) {
        IdentifyController identify;
        identify.execute(&static_cast<TOLKDevice&>(storageSystem));
        Common::string key = record.serialNumber;
        // Controllers reached through different adapter ports need different keys even with one
        // serial number; port 1 appends "_P1".
        if (record.hbaPort != Schema::StorageSystem::HBA_PORT_NOT_APPLICABLE) {
            key += Common::printfText("_P%u", record.hbaPort);
        }
        auto* controller = new Schema::ArrayController(record.handle, Schema::StorageSystem::ADDRESS_BYTE,
                                                       storageSystem.getMaxLogicalDrives(),
                                                       storageSystem.getMaxPhysicalDrives(), key);
        const Common::shared_ptr<Core::Device> owned(controller);
        controller->setIdentifyFlags(recordOf<IDENTIFY_CONTROLLER>(identify));
        publishText(*controller, Controller::ATTR_NAME_LOCATION,
                    Common::string(Controller::ATTR_VALUE_LOCATION_REMOTE));
        publishText(*controller, Controller::ATTR_NAME_BUS_TYPE, storageSystem.getBusType());
        if (!acceptByName(*controller, storageSystem.getProductId())) {
            continue;
        }
        result = readFirmwareVersion(*controller);
        if (record.hbaPort != Schema::StorageSystem::HBA_PORT_NOT_APPLICABLE) {
            publishDecimal(*controller, Controller::ATTR_NAME_HBA_PORT, record.hbaPort);
        }
        storageSystem.PublishDevice(owned);
    }
    return result;
}

// Sends a fresh identify command to the controller itself and publishes its firmware version. A
// failed read is returned in the result; nothing is published then.
Core::OperationReturn DiscoverArrayController::readFirmwareVersion(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    IdentifyController identify;
    if (!executeWholeRead(identify, controller, result)) {
        return result;
    }
    // A reply that does not hold together as the record names no firmware: the controller
    // information read reports it.
    if (ReplyConsistency::verdictOf(identify) != ReplyConsistency::Verdict::WHOLE) {
        return result;
    }
    const Common::string revision = replyOf(identify).rawText(FIRMWARE_REVISION_OFFSET, FIRMWARE_REVISION_WIDTH);
    // Relies on the name acceptByName has published, so it has to run after it. The family decides
    // whether the revision is rewritten with a point or shown as read.
    const Common::string family =
        lookupControllerFirmwareFamily(controller.GetValueFor(Controller::ATTR_NAME_CONTROLLER_NAME));
    publishText(controller, Controller::ATTR_NAME_FIRMWARE_VERSION, firmwareVersionText(revision, family));
    return result;
}

}  // namespace Operations
