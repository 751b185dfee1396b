#include "operations/topology/HostDeviceLocation.h"

#include "common/PrintfText.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"

namespace Operations::HostDeviceLocation {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::uint16_t NO_PCI_DOMAIN = 0xFFFF;
constexpr std::uint8_t NO_PCI_NUMBER = 0xFF;

void publishUnlessNone(Core::Device& device, const char* name, unsigned value, unsigned none)
{
    if (value != none) {
        publishDecimal(device, name, value);
    }
}

}  // namespace

std::uint32_t boardId(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record, bool pciFieldForOtherBuses)
{
    if (record.busType == ReveVad::BusType::eisa) {
        return static_cast<std::uint32_t>(record.deviceId) << 16 | record.vendorId;
    }
    if (record.busType == ReveVad::BusType::pci || pciFieldForOtherBuses) {
        return record.boardId;
    }
    return 0;
}

std::uint16_t bladeSlot(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    return static_cast<std::uint16_t>(record.bladeSlot & 0xFFFF);
}

std::uint16_t lockupCode(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    return static_cast<std::uint16_t>(record.bladeSlot >> 16);
}

void publishBladeSlot(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    publishUnlessNone(device, Controller::ATTR_NAME_BLADE_SLOT, bladeSlot(record), NO_BLADE_SLOT);
}

void publishPciAddress(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    if (record.busType != ReveVad::BusType::pci) {
        return;
    }
    publishUnlessNone(device, Interface::StorageMod::HostBusAdapter::ATTR_NAME_PCI_DOMAIN, record.pciDomain,
                      NO_PCI_DOMAIN);
    publishUnlessNone(device, Controller::ATTR_NAME_PCI_BUS, record.pciBus, NO_PCI_NUMBER);
    publishUnlessNone(device, Controller::ATTR_NAME_PCI_DEVICE, record.pciDevice, NO_PCI_NUMBER);
    publishUnlessNone(device, Controller::ATTR_NAME_PCI_FUNCTION, record.pciFunction, NO_PCI_NUMBER);
}

void publishSlotLocation(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    if (record.slotKind == LOCATION_CABINET_CELL) {
        publishDecimal(device, Controller::ATTR_NAME_SLOT, record.slotNumber);
        publishDecimal(device, Controller::ATTR_NAME_CABINET, record.cabinet);
        publishDecimal(device, Controller::ATTR_NAME_CELL, record.cell);
        publishDecimal(device, Controller::ATTR_NAME_IO_CABINET, record.ioCabinet);
        publishDecimal(device, Controller::ATTR_NAME_IO_BAY, record.ioBay);
        publishDecimal(device, Controller::ATTR_NAME_IO_CHASSIS, record.ioChassis);
        return;
    }
    if (record.slotKind != LOCATION_SLOT) {
        return;
    }
    if (record.slotNumber == NO_SLOT) {
        publishText(device, Controller::ATTR_NAME_SLOT, Common::string(Controller::ATTR_VALUE_SLOT_UNKNOWN));
        return;
    }
    publishDecimal(device, Controller::ATTR_NAME_SLOT, record.slotNumber);
}

void publishSubsystemId(Core::Device& device, std::uint32_t boardId)
{
    publishDecimal(device, Controller::ATTR_NAME_SUBSYSTEM_ID, boardId);
    const Common::string slot = device.GetValueFor(Controller::ATTR_NAME_SLOT);
    if (boardId == SLOT_SUFFIX_BOARD_ID && slot != Controller::ATTR_VALUE_SLOT_UNKNOWN) {
        publishText(device, Controller::ATTR_NAME_SLOT, slot + "b");
    }
}

Common::string slotText(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    const bool named = record.slotKind == LOCATION_CABINET_CELL ||
                       (record.slotKind == LOCATION_SLOT && record.slotNumber != NO_SLOT);
    if (!named) {
        return Common::string();
    }
    const Common::string slot = Common::printfText("%u", record.slotNumber);
    return boardId(record, false) == SLOT_SUFFIX_BOARD_ID ? slot + "b" : slot;
}

}  // namespace Operations::HostDeviceLocation
