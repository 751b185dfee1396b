/*
 * Derives the processors and expanders of a controller's enclosures from the machine description
 * and fills reply structures for them. The device list is rebuilt on each call, and both the
 * lookup by number and the bus parameter listing go through it, so they agree on which devices
 * exist. Describing a device fills the identity fields first, marks the phys free and then
 * attaches those in use.
 */
#include "simulator/devices/controllers/EnclosureDevices.h"

#include <algorithm>
#include <cstring>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/ProcessorReplies.h"
#include "simulator/machine/MachineConsistency.h"

namespace Simulator::EnclosureDevices {

namespace {

constexpr std::size_t WWID_BYTES = 8;
constexpr std::size_t WWID_LAST_BYTE = WWID_BYTES - 1;

// The controller's world-wide id, its last byte moved on by the device's place: 2i + 1 for
// the SEP of enclosure i, 2i + 2 for its expander.
std::string worldWideIdOf(const ControllerDescription& controller, const Device& device)
{
    std::string wwid = controllerWorldWideId(controller);
    // With a controller id ending in 0x10, the processor of enclosure 1 ends in 0x13 and its
    // expander in 0x14. The steps differ for each device of a controller, starting at 1 so that
    // the controller's own id is not reused. The sum is cut to one byte, with no carry into the
    // byte before.
    const unsigned step = 2 * device.enclosure + (device.kind == Kind::processor ? 1 : 2);
    wwid[WWID_LAST_BYTE] = static_cast<char>(static_cast<unsigned char>(wwid[WWID_LAST_BYTE]) + step);
    return wwid;
}

// The phy tables are parallel arrays, so one attachment has to set the same index in all three.
void attach(PHYSICAL_DRIVE_STATUS& reply, unsigned phy, unsigned number)
{
    reply.bPHYConnectedDeviceType[phy] = END_DEVICE;
    reply.wPHYToAttachedDeviceIndex[phy] = static_cast<std::uint16_t>(number);
    reply.bNegotiatedLinkRate[phy] = LINK_RATE_6_GBPS;
}

void describeExpanderPhys(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, unsigned index)
{
    const EnclosureDescription& enclosure = controller.enclosures[index];
    const unsigned phys = enclosure.expanderPhys;
    reply.wPHYCount = static_cast<std::uint16_t>(phys);
    for (unsigned phy = 0; phy < phys; ++phy) {
        // Bays count from 1 and phys from 0: phy 0 of box 1 on port "1E" looks for the drive at
        // "1E:1:1".
        const std::string bay = enclosure.port + ":" + std::to_string(enclosure.box) + ":" + std::to_string(phy + 1);
        // Phys past the last bay are not looked up, and an empty bay leaves its phy marked free by
        // describe().
        const std::optional<unsigned> drive = phy < enclosure.bays ? driveNumberAt(controller, bay) : std::nullopt;
        if (drive)
            attach(reply, phy, *drive);
    }
    // With 12 bays and 20 phys, phys 0-11 serve the bays, 12-18 stay free and 19 leads to the
    // processor. With no phy to spare the processor is not shown as attached.
    if (phys > enclosure.bays)
        attach(reply, phys - 1, SEP_BASE + index);
}

void describeProcessorPhy(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, unsigned index)
{
    // The single phy is counted even without an expander; it then keeps its free mark.
    reply.wPHYCount = 1;
    if (controller.enclosures[index].expanderPhys != 0)
        attach(reply, 0, EXPANDER_BASE + index);
}

} // namespace

std::vector<Device> devicesOf(const ControllerDescription& controller)
{
    std::vector<Device> devices;
    if (!controller.isSas())
        return devices;
    for (unsigned i = 0; i < controller.enclosures.size(); ++i) {
        devices.push_back({Kind::processor, i, SEP_BASE + i});
        if (controller.enclosures[i].expanderPhys != 0)
            devices.push_back({Kind::expander, i, EXPANDER_BASE + i});
    }
    return devices;
}

// Searching the list, not computing from the number's base, makes the expander number of an
// enclosure without expander phys come back empty.
std::optional<Device> deviceNumbered(const ControllerDescription& controller, unsigned number)
{
    const std::vector<Device> devices = devicesOf(controller);
    const auto found = std::find_if(devices.begin(), devices.end(), [number](const Device& d) { return d.number == number; });
    return found != devices.end() ? std::optional<Device>(*found) : std::nullopt;
}

void describe(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller, const Device& device)
{
    const EnclosureDescription& enclosure = controller.enclosures[device.enclosure];
    // The vendor is padded to eight characters, so the model name starts at byte 8.
    Bytes::putText(reply.sDriveModel, std::string("TARSEL  ") + enclosure.model);
    Bytes::putText(reply.sDriveSerialNumber, enclosure.serialNumber);
    Bytes::putText(reply.sDriveFirmwareRevision, device.kind == Kind::processor ? processorFirmware(enclosure) : "0100");
    Bytes::putText(reply.sPhysicalPort, enclosure.port);
    reply.bPhysicalBox = static_cast<std::uint8_t>(enclosure.box);
    const std::string wwid = worldWideIdOf(controller, device);
    std::memcpy(reply.bWWID, wwid.data(), wwid.size());
    reply.bBoxIndex = static_cast<std::uint8_t>(device.enclosure);
    // The device type byte holds the same codes as the LUN report's: 5 expander, 6 SEP.
    reply.bDeviceType = device.lunType();
    // This must come before the phy descriptions, which write only the attached phys. Zero would
    // not do as the free mark, since the whole table is reset to NOTHING_ATTACHED.
    std::fill(std::begin(reply.bPHYConnectedDeviceType), std::end(reply.bPHYConnectedDeviceType), NOTHING_ATTACHED);
    if (device.kind == Kind::expander)
        describeExpanderPhys(reply, controller, device.enclosure);
    else
        describeProcessorPhy(reply, controller, device.enclosure);
}

void listInBusParameters(SENSE_BUS_PARAMETERS& reply, const ControllerDescription& controller, unsigned enclosure)
{
    for (const Device& device : devicesOf(controller)) {
        if (device.enclosure != enclosure)
            continue;
        // The count doubles as the next free index, so the reply must arrive with both counts at
        // zero.
        if (device.kind == Kind::processor)
            reply.wSEPDeviceNumbers[reply.bSEPCount++] = static_cast<std::uint16_t>(device.number);
        else
            reply.wExpanderDeviceNumbers[reply.bExpanderCount++] = static_cast<std::uint16_t>(device.number);
    }
}

} // namespace Simulator::EnclosureDevices
