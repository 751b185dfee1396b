/*
 * Answers the older command set's questions about enclosures, an external controller's box and the
 * drive groups of a logical drive, and fills the enclosure fields of the controller's identify
 * reply. Replies with drive maps are built in stages: the fixed structure is filled, the maps are
 * added and marked, and finishing yields the bytes to deliver. Bus parameters take one more stage,
 * which appends the enclosure's modules. Addresses that name no enclosure or logical drive are
 * refused before anything is built.
 */
#include "simulator/devices/controllers/EnclosureReplies.h"

#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/EnclosureAddress.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/DriveGroupReplies.h"
#include "simulator/devices/controllers/EnclosureDevices.h"
#include "simulator/devices/controllers/EnclosureModuleReplies.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

namespace Address = Interface::EnclosureAddress;

constexpr std::uint8_t ENCLOSURE_SERVICES_DEVICE = 0x0D;
constexpr std::uint16_t EXTERNAL_CONNECTION = 0x0001;
// The older family has sixteen drives on each bus, one box per bus; the SAS family numbers its
// drives without buses.
constexpr std::uint8_t drivesPerBus = 16;

template <class Reply>
CommandOutcome delivered(const Reply& payload, const LegacyCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(payload, command.data, command.length);
    return outcome;
}

// Taken from the model's limits, not from the drives present, so it stays the same as drives are
// added or removed.
std::uint16_t physicalLimit(const ControllerDescription& controller)
{
    return static_cast<std::uint16_t>(limitsOf(controller).physicalDrives);
}

bool isExternalPort(const std::string& port)
{
    // The last letter decides: "1E" is external, "1I" is not. The empty test has to come first
    // because back() needs at least one character.
    return !port.empty() && port.back() == 'E';
}

// The enclosure the address word names: enclosure `bus` of the file, at box 0 only.
const EnclosureDescription* addressedEnclosure(const ControllerDescription& controller, std::uint32_t address)
{
    const unsigned index = Address::busOf(address);
    // The bus part is an index from 0 into the enclosures, so with two enclosures buses 0 and 1
    // are accepted and 2 is refused. It is not the box number shown in the reply.
    if (Address::boxOf(address) != 0 || index >= controller.enclosures.size())
        return nullptr;
    return &controller.enclosures[index];
}

} // namespace

CommandOutcome busParameters(const ControllerDescription& controller, const LegacyCommand& command)
{
    // The result points into the controller's own list, so nothing here may alter the enclosures
    // while it is used.
    const EnclosureDescription* enclosure = addressedEnclosure(controller, command.address);
    if (enclosure == nullptr)
        return invalidCommand();
    // Value initialization zeroes the structure, including the device counts that
    // listInBusParameters() uses as indexes.
    SENSE_BUS_PARAMETERS reply{};
    reply.boxInquiryData.bPeripheralType = ENCLOSURE_SERVICES_DEVICE;
    Bytes::putText(reply.boxInquiryData.sVendorID, "TARSEL");
    Bytes::putText(reply.boxInquiryData.sProductID, enclosure->model);
    Bytes::putText(reply.boxInquiryData.sProductRevision, "0100");
    reply.bInquiryValid = 1;
    reply.bPhysicalBox = static_cast<std::uint8_t>(enclosure->box);
    reply.wConnectionFlags = isExternalPort(enclosure->port) ? EXTERNAL_CONNECTION : 0;
    Bytes::putText(reply.sPhysicalPort, enclosure->port);
    reply.bBayCount = static_cast<std::uint8_t>(enclosure->bays);
    Bytes::putText(reply.sChassisSerialNumber, enclosure->serialNumber, '\0');
    // The index was already checked by addressedEnclosure(), so the same bus part can be used
    // again here.
    EnclosureDevices::listInBusParameters(reply, controller, Address::busOf(command.address));
    reply.wMaximumPhysicalDevicesSupported = physicalLimit(controller);
    // The fixed fields are set before the reply is handed over; from here on it is changed through
    // the extended reply.
    ExtendedReply extended(reply, limitsOf(controller), offsetof(SENSE_BUS_PARAMETERS, reserved1));
    // Both maps are added before the loop sets bits in them.
    extended.add(ReplyMaps::INSTALLED_DRIVES);
    extended.add(ReplyMaps::BUS_DRIVES);
    for (std::size_t n = 0; n < controller.drives.size(); ++n) {
        const PhysicalDriveDescription& drive = controller.drives[n];
        // A drive belongs to the enclosure when both port and box agree, since the same box number
        // may occur on another port.
        if (drive.port != enclosure->port || drive.box != enclosure->box)
            continue;
        // The bit is the drive's place in the controller's whole list, not its bay: if drives 0-3
        // sit in another box, the first drive here sets bit 4. Both maps get the same bits.
        extended.setBit(ReplyMaps::INSTALLED_DRIVES, static_cast<unsigned>(n));
        extended.setBit(ReplyMaps::BUS_DRIVES, static_cast<unsigned>(n));
    }
    // The maps are finished first, because the module block is placed by the size of the reply and
    // then corrects the total length written here.
    return delivered(withEnclosureModules(extended.finish(offsetof(SENSE_BUS_PARAMETERS, dwTotalStructureLength)), *enclosure),
                     command);
}

// The box of an external controller shows the controller's own product.
CommandOutcome externalBoxParameters(const ControllerDescription& controller, const LegacyCommand& command)
{
    // Needs no enclosure address and has no refusal; fields not set here stay zero.
    EXTERNAL_BOX_PARAMETERS reply{};
    reply.boxInquiryData.bPeripheralType = ENCLOSURE_SERVICES_DEVICE;
    Bytes::putText(reply.boxInquiryData.sVendorID, "TARSEL");
    Bytes::putText(reply.boxInquiryData.sProductID, controllerProduct(controller));
    return delivered(reply, command);
}

// The drive pairs or groups of the logical drive (DriveGroupReplies.h).
CommandOutcome mirrorDrivePairs(const ControllerDescription& controller, const LegacyCommand& command)
{
    // The logical drive is found by its number through the controller view, and an unknown number
    // is refused.
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, command.unit);
    if (!at)
        return invalidCommand();
    MIRROR_DRIVE_PAIR_INFO reply{};
    reply.wMaximumPhysicalDrivesPerLogicalUnit = physicalLimit(controller);
    // Counts the fixed structure alone; the total including the maps goes into
    // dwTotalStructureLength on finishing.
    reply.dwFixedStructureLength = sizeof reply;
    ExtendedReply extended(reply, limitsOf(controller), offsetof(MIRROR_DRIVE_PAIR_INFO, reserved));
    extended.add(ReplyMaps::PAIRED_DRIVES);
    describeDriveGroups(extended, controller, *at);
    return delivered(extended.finish(offsetof(MIRROR_DRIVE_PAIR_INFO, dwTotalStructureLength)), command);
}

// Fills only its own fields in a reply that the caller owns, and leaves those of the other family
// as they were.
void describeEnclosureAddressing(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller)
{
    const auto count = static_cast<std::uint8_t>(controller.enclosures.size());
    if (controller.isSas()) {
        reply.bEnclosureCount = count;
        return;
    }
    // With one box on each bus, the number of enclosures is also the number of buses: two
    // enclosures give 2 here, with 16 drives for each.
    reply.bProtocolChipCount = count;
    reply.bDrivesPerBus = drivesPerBus;
}

} // namespace Simulator
