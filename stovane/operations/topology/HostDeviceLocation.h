#pragma once

#include <cstdint>

#include "core/Device.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

namespace Operations {

// What the host-device record of a controller or adapter says about where it sits, published
// the same way by every discovery of the host's own controllers and adapters.
namespace HostDeviceLocation {

// The board whose slot text carries the suffix "b" (a setting of this system).
inline constexpr std::uint32_t SLOT_SUFFIX_BOARD_ID = 0x0E11409D;
inline constexpr std::uint16_t NO_SLOT = 0x00FF;
inline constexpr std::uint16_t NO_BLADE_SLOT = 0x00FF;
inline constexpr std::uint32_t LOCATION_CABINET_CELL = 0;
inline constexpr std::uint32_t LOCATION_SLOT = 1;

// The record's board id: the PCI subsystem id for a PCI device, the EISA id for an EISA
// device; for every other bus the PCI field when pciFieldForOtherBuses, else 0.
std::uint32_t boardId(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record, bool pciFieldForOtherBuses);

// The record's 32-bit field at 616 holds the blade slot in its low half and, for a failed
// controller, the lockup code in its high half.
std::uint16_t bladeSlot(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);
std::uint16_t lockupCode(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);
void publishBladeSlot(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);
// Domain, bus, device and function of a PCI device, each unless it holds its none value.
void publishPciAddress(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);
// Slot and cabinet location by the record's location kind.
void publishSlotLocation(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);
// The board id in decimal; then the slot suffix of the one board that carries it.
void publishSubsystemId(Core::Device& device, std::uint32_t boardId);
// The slot as the two above leave it on a controller of a PCI record, the suffix included;
// empty when the record names no slot.
Common::string slotText(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record);

}  // namespace HostDeviceLocation

}  // namespace Operations
