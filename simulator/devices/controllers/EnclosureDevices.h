#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/DeviceVocabulary.h"

namespace Simulator {

// The devices a SAS-family controller's enclosures hold besides their drives: one enclosure
// processor (SEP) each, and an expander where the machine file gives the enclosure expander
// phys. They are numbered apart from the drives (SEP of enclosure i: SEP_BASE + i, its
// expander: EXPANDER_BASE + i), listed in the physical LUN report with their device type, in
// Sense Bus Parameters of their enclosure, and identified by IDENTIFY PHYSICAL DRIVE.
namespace EnclosureDevices {

inline constexpr unsigned SEP_BASE = 0x400;
inline constexpr unsigned EXPANDER_BASE = 0x500;
// Device types of the physical LUN report.
inline constexpr std::uint8_t EXPANDER_TYPE = 5;
inline constexpr std::uint8_t SEP_TYPE = 6;
// Attached-device types of the phy tables (SAS identify codes) and what marks a free phy.
inline constexpr std::uint8_t END_DEVICE = 1;
inline constexpr std::uint8_t NOTHING_ATTACHED = 0xFF;
// The link rate code of an attached phy: 6.0 Gb/s.
inline constexpr std::uint8_t LINK_RATE_6_GBPS = 10;

enum class Kind { processor, expander };

struct Device {
    Kind kind;
    unsigned enclosure;
    unsigned number;
    std::uint8_t lunType() const { return kind == Kind::processor ? SEP_TYPE : EXPANDER_TYPE; }
};

// Each enclosure's SEP, then its expander if it has one, in enclosure order; none for an
// older-family controller.
std::vector<Device> devicesOf(const ControllerDescription& controller);
std::optional<Device> deviceNumbered(const ControllerDescription& controller, unsigned number);

// The identify reply of the device: vendor, product, firmware, port and box of its enclosure,
// its world-wide id, the enclosure index as its box index, its phy tables. An expander's phy i
// reaches bay i + 1 (a drive when the bay holds one), its last phy the SEP when the bays leave
// it free; a SEP has one phy, attached to the expander if there is one.
void describe(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, const Device& device);

// The SEP and expander numbers of the enclosure, as Sense Bus Parameters lists them.
void listInBusParameters(SENSE_BUS_PARAMETERS& reply, const ControllerDescription& controller, unsigned enclosure);

} // namespace EnclosureDevices

} // namespace Simulator
