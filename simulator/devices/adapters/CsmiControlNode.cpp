/*
 * Answers CSMI ioctls of a simulated SAS driver node from the machine description. A call passes
 * through three stages: ioctl() checks the code, finds the adapter and checks the length,
 * dispatch() casts the buffer to the structure of that code, and a helper fills the structure in
 * place. The helpers that depend on topology build a fresh SasDomain from the adapter and the
 * current set of vanished devices, so no topology is kept between calls. Failures travel on two
 * levels, a negated errno or a CSMI return code in the header, and Answer carries both back to
 * dispatch().
 */
#include "simulator/devices/adapters/CsmiControlNode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel/CsmiInterface.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/faults/DeviceFaults.h"
#include "simulator/devices/EndDeviceEmulator.h"
#include "simulator/devices/adapters/SasDomain.h"

namespace Simulator {

namespace {

namespace Csmi = Kernel::Csmi;
namespace Smp = Kernel::Csmi::Smp;

constexpr std::uint8_t INITIATOR_PROTOCOLS = Csmi::PROTOCOL_SSP | Csmi::PROTOCOL_STP | Csmi::PROTOCOL_SMP;
constexpr std::uint8_t LINK_RATE_1_5_GBPS = 0x08;
// Size of an SMP response that carries nothing beyond its fixed part. Refusals are sent at this
// size, and smpResponse() leaves these bytes out of the length field.
constexpr std::size_t smpErrorResponseSize = 8;

// The two levels of an ioctl's outcome. A nonzero result becomes the return value of the ioctl,
// and dispatch() then leaves the header's return code as it was; with result 0 the driver has
// answered and returnCode tells how it went.
struct Answer {
    int result = 0;
    std::uint32_t returnCode = Csmi::SUCCESS;
};

// Doubles as the list of known codes: 0 means that the node does not know the code. A code added
// here also needs its own case in dispatch(), where the default branch treats the buffer as an SSP
// passthrough.
std::size_t smallestLength(unsigned long code)
{
    switch (code) {
    case Csmi::GET_CONTROLLER_CONFIGURATION:
        return sizeof(Csmi::ControllerConfigurationBuffer);
    case Csmi::GET_CONTROLLER_STATUS:
        return sizeof(Csmi::ControllerStatusBuffer);
    case Csmi::GET_PHY_INFORMATION:
        return sizeof(Csmi::PhyInformationBuffer);
    case Csmi::SMP_PASSTHROUGH:
        return sizeof(Csmi::SmpPassthroughBuffer);
    case Csmi::SSP_PASSTHROUGH:
        return sizeof(Csmi::SspPassthroughBuffer);
    default:
        return 0;
    }
}

void putAddress(std::uint8_t* at, std::uint64_t address) { Bytes::putBig64(at, address); }

std::uint64_t addressAt(const std::uint8_t* at) { return Bytes::big64(at); }

Answer configuration(const CsmiAdapterDescription& adapter, Csmi::ControllerConfigurationBuffer& buffer)
{
    buffer.boardId = adapter.boardId;
    buffer.slotNumber = static_cast<std::uint16_t>(adapter.slot);
    buffer.controllerClass = static_cast<std::uint8_t>(adapter.controllerClass);
    buffer.ioBusType = 3; // PCI
    buffer.pciBus = static_cast<std::uint8_t>(adapter.pci.bus);
    buffer.pciDevice = static_cast<std::uint8_t>(adapter.pci.device);
    buffer.pciFunction = static_cast<std::uint8_t>(adapter.pci.function);
    std::memset(buffer.serialNumber, 0, sizeof buffer.serialNumber);
    // Copies at most one byte less than the field holds, so a long serial number is cut short and
    // the last zero from the memset stays as terminator.
    std::memcpy(buffer.serialNumber, adapter.serialNumber.data(), std::min(adapter.serialNumber.size(), sizeof buffer.serialNumber - 1));
    for (std::size_t i = 0; i < 4; ++i) {
        buffer.firmwareRevision[i] = static_cast<std::uint16_t>(adapter.firmware[i]);
        buffer.biosRevision[i] = static_cast<std::uint16_t>(adapter.bios[i]);
    }
    buffer.controllerFlags = adapter.flags;
    return {0, adapter.configurationReturnCode};
}

Answer status(const CsmiAdapterDescription& adapter, Csmi::ControllerStatusBuffer& buffer)
{
    // Any status text other than "ok" counts as a failure, including an empty or misspelt one.
    const bool failed = adapter.status != "ok";
    buffer.status = failed ? 1 : 0;
    buffer.offlineReason = failed ? 1 : 0;
    return {};
}

std::uint8_t entityType(const CsmiAdapterDescription& adapter, const SasAttachment& at)
{
    // Presence comes first because the index of the attachment is used below to look up an
    // expander. An adapter seen from an expander's phy is reported as an end device, like a disk.
    if (!at.present)
        return Csmi::NO_DEVICE;
    if (at.kind != SasEndpoint::Kind::expander)
        return Csmi::END_DEVICE;
    return adapter.expanders[at.index].kind == "fanout" ? Csmi::FANOUT_EXPANDER : Csmi::EDGE_EXPANDER;
}

std::uint8_t targetProtocols(const CsmiAdapterDescription& adapter, const SasAttachment& at)
{
    if (!at.present || at.kind == SasEndpoint::Kind::adapter)
        return 0;
    if (at.kind == SasEndpoint::Kind::expander)
        return Csmi::PROTOCOL_SMP;
    // Only an end device is left at this point, so the index refers to adapter.devices. The
    // earlier returns keep an adapter's or expander's index from being used on that list.
    return adapter.devices[at.index].isSata() ? Csmi::PROTOCOL_SATA : Csmi::PROTOCOL_SSP;
}

Answer phyInformation(DeviceContext& context, const CsmiAdapterDescription& adapter, Csmi::PhyInformationBuffer& buffer)
{
    const Machine& machine = context.store.machine();
    // Discoveries are noted before the domain is built from vanishedDevices, so a change they make
    // to that set already shows in this answer. Expanders count as well as end devices.
    for (const ExpanderDescription& expander : adapter.expanders)
        noteDeviceDiscovery(machine, context.runtime, expander.name);
    for (const EndDeviceDescription& device : adapter.devices)
        noteDeviceDiscovery(machine, context.runtime, device.name);
    const SasDomain domain(adapter, context.runtime.vanishedDevices);
    buffer.numberOfPhys = static_cast<std::uint8_t>(adapter.phys);
    for (unsigned p = 0; p < adapter.phys; ++p) {
        Csmi::PhyEntity& entity = buffer.phy[p];
        entity = {};
        // The identify part describes the adapter's own end of the link and is the same for each
        // phy except for its number; the attached part below describes the other end.
        entity.identify.deviceType = Csmi::END_DEVICE;
        entity.identify.initiatorProtocols = INITIATOR_PROTOCOLS;
        putAddress(entity.identify.sasAddress, adapter.sasAddress);
        entity.identify.phyIdentifier = static_cast<std::uint8_t>(p);
        entity.minimumLinkRate = LINK_RATE_1_5_GBPS;
        entity.maximumLinkRate = Csmi::LINK_RATE_6_GBPS;
        const SasAttachment at = domain.attachedTo({SasEndpoint::Kind::adapter, 0, p});
        const std::optional<unsigned> port = domain.portOf(p);
        // A phy that belongs to no port is still listed, with ANY_PORT in place of a port number.
        entity.portIdentifier = port ? static_cast<std::uint8_t>(*port) : Csmi::ANY_PORT;
        // A phy with nothing attached reports an unknown rate, and entityType() and
        // targetProtocols() give it NO_DEVICE and 0 to match.
        entity.negotiatedLinkRate = at.present ? Csmi::LINK_RATE_6_GBPS : Csmi::LINK_RATE_UNKNOWN;
        entity.attached.deviceType = entityType(adapter, at);
        entity.attached.targetProtocols = targetProtocols(adapter, at);
        putAddress(entity.attached.sasAddress, domain.addressOf(at));
        entity.attached.phyIdentifier = static_cast<std::uint8_t>(at.phy);
    }
    return {};
}

std::uint32_t smpResponse(std::uint8_t* response, std::uint8_t function, std::uint8_t result, std::size_t size)
{
    response[0] = Smp::RESPONSE_FRAME;
    response[1] = function;
    response[Smp::FUNCTION_RESULT] = result;
    // The length field counts 4-byte words after the fixed part: a 32-byte response would give (32
    // - 8) / 4 = 6, and an 8-byte refusal gives 0. A size below 8 would wrap around, so callers
    // must pass at least smpErrorResponseSize.
    response[Smp::RESPONSE_LENGTH] = static_cast<std::uint8_t>((size - smpErrorResponseSize) / 4);
    return static_cast<std::uint32_t>(size);
}

// Writes only the fields it knows and relies on smpPassthrough() having zeroed the response first.
// The expander index must come from the same adapter, as it is not checked here.
std::uint32_t discover(const CsmiAdapterDescription& adapter, const SasDomain& domain, unsigned expander, unsigned phy,
                       std::uint8_t* response)
{
    // An SMP-level refusal: the function result names the error while the ioctl itself still
    // succeeds, because the expander was reached and did answer.
    if (phy >= adapter.expanders[expander].phys)
        return smpResponse(response, Smp::DISCOVER, Smp::PHY_DOES_NOT_EXIST, smpErrorResponseSize);
    const SasAttachment at = domain.attachedTo({SasEndpoint::Kind::expander, expander, phy});
    response[Smp::PHY_IDENTIFIER] = static_cast<std::uint8_t>(phy);
    response[Smp::ATTACHED_DEVICE_TYPE] = static_cast<std::uint8_t>(entityType(adapter, at));
    response[Smp::NEGOTIATED_LINK_RATE] = at.present ? Csmi::LINK_RATE_6_GBPS : Csmi::LINK_RATE_UNKNOWN;
    response[Smp::ATTACHED_INITIATOR_PROTOCOLS] = at.present && at.kind == SasEndpoint::Kind::adapter ? INITIATOR_PROTOCOLS : 0;
    response[Smp::ATTACHED_TARGET_PROTOCOLS] = targetProtocols(adapter, at);
    putAddress(response + Smp::SAS_ADDRESS, adapter.expanders[expander].sasAddress);
    putAddress(response + Smp::ATTACHED_SAS_ADDRESS, domain.addressOf(at));
    response[Smp::ATTACHED_PHY_IDENTIFIER] = static_cast<std::uint8_t>(at.phy);
    response[Smp::VIRTUAL_PHY] = at.virtualPhy ? Smp::VIRTUAL_PHY_BIT : 0;
    return smpResponse(response, Smp::DISCOVER, Smp::ACCEPTED, Smp::DISCOVER_RESPONSE_SIZE);
}

Answer smpPassthrough(DeviceContext& context, const CsmiAdapterDescription& adapter, Csmi::SmpPassthroughBuffer& buffer)
{
    // A refused request leaves the response area, its byte count and the connection status as the
    // caller passed them.
    if (buffer.phyIdentifier >= adapter.phys || buffer.request[Smp::FRAME_TYPE] != Smp::REQUEST_FRAME)
        return {0, Csmi::INVALID_PARAMETER};
    std::memset(buffer.response, 0, sizeof buffer.response);
    buffer.responseBytes = 0;
    const SasDomain domain(adapter, context.runtime.vanishedDevices);
    const std::uint64_t destination = addressAt(buffer.destinationSasAddress);
    const std::optional<unsigned> expander = domain.expanderAt(destination);
    // The address must belong to an expander and also be reachable through the phy that the caller
    // named; an expander behind another phy counts as no destination.
    if (!expander || !domain.reaches(buffer.phyIdentifier, destination)) {
        buffer.connectionStatus = Csmi::CONNECTION_NO_DESTINATION;
        return {0, Csmi::FAILED};
    }
    buffer.connectionStatus = Csmi::CONNECTION_SUCCESS;
    const std::uint8_t function = buffer.request[Smp::FUNCTION];
    if (function == Smp::REPORT_GENERAL) {
        buffer.response[Smp::NUMBER_OF_PHYS] = static_cast<std::uint8_t>(adapter.expanders[*expander].phys);
        buffer.responseBytes = smpResponse(buffer.response, function, Smp::ACCEPTED, Smp::REPORT_GENERAL_RESPONSE_SIZE);
    } else if (function == Smp::DISCOVER) {
        buffer.responseBytes = discover(adapter, domain, *expander, buffer.request[Smp::DISCOVER_PHY], buffer.response);
    } else {
        // An SMP function other than the two above is answered by the expander and not by the
        // driver, so the connection status and return code still report success and the refusal
        // sits in the response frame.
        buffer.responseBytes = smpResponse(buffer.response, function, Smp::UNKNOWN_FUNCTION, smpErrorResponseSize);
    }
    return {};
}

bool sspHeaderIsSound(const CsmiAdapterDescription& adapter, const Csmi::SspPassthroughBuffer& buffer)
{
    const bool knownFlags = buffer.flags == Csmi::SSP_READ || buffer.flags == Csmi::SSP_WRITE || buffer.flags == Csmi::SSP_UNSPECIFIED;
    // A write must carry DIRECTION_WRITE; both a read and an unspecified transfer must carry
    // DIRECTION_NONE.
    const std::uint16_t direction = buffer.flags == Csmi::SSP_WRITE ? Csmi::DIRECTION_WRITE : Csmi::DIRECTION_NONE;
    // The subtraction is unsigned and would wrap for a header shorter than the structure; ioctl()
    // has refused such headers before this runs. With a header length of the structure's size plus
    // 512, a dataLength of up to 512 passes.
    return knownFlags && buffer.header.direction == direction && buffer.phyIdentifier < adapter.phys &&
           buffer.cdbLength > 0 && buffer.cdbLength <= Csmi::SSP_CDB_SIZE &&
           buffer.dataLength <= buffer.header.length - sizeof(Csmi::SspPassthroughBuffer);
}

Answer sspPassthrough(DeviceContext& context, const CsmiAdapterDescription& adapter, Csmi::SspPassthroughBuffer& buffer)
{
    if (!sspHeaderIsSound(adapter, buffer))
        return {0, Csmi::INVALID_PARAMETER};
    const SasDomain domain(adapter, context.runtime.vanishedDevices);
    const std::uint64_t destination = addressAt(buffer.destinationSasAddress);
    const std::optional<unsigned> found = domain.deviceAt(destination);
    if (!found || !domain.reaches(buffer.phyIdentifier, destination)) {
        // An expander at the address means that something is there but it does not speak SSP,
        // which gets a different connection status from an address with no such entity.
        buffer.connectionStatus = domain.expanderAt(destination) ? Csmi::CONNECTION_PROTOCOL_NOT_SUPPORTED : Csmi::CONNECTION_NO_DESTINATION;
        return {0, Csmi::FAILED};
    }
    const EndDeviceDescription& device = adapter.devices[*found];
    // The data area starts right behind the fixed structure in the caller's own buffer. The length
    // check in sspHeaderIsSound() is what keeps the transfer within the length that the header
    // states.
    auto* data = reinterpret_cast<std::uint8_t*>(&buffer) + sizeof(Csmi::SspPassthroughBuffer);
    // An unspecified direction transfers nothing, so its length is passed as 0 whatever dataLength
    // says.
    const ScsiCommand command{buffer.cdb, buffer.cdbLength, data, buffer.flags == Csmi::SSP_UNSPECIFIED ? 0 : buffer.dataLength,
                              buffer.flags == Csmi::SSP_WRITE};
    const bool anyLun = std::any_of(buffer.logicalUnit, buffer.logicalUnit + 8, [](std::uint8_t b) { return b != 0; });
    const std::optional<CommandOutcome> answered = runEndDeviceCommand(context.store.machine(), context.runtime, device, command, anyLun);
    // No outcome means that the command timed out. The ioctl then fails as a whole, and dispatch()
    // does not write the SUCCESS given here.
    if (!answered)
        return {-ETIMEDOUT, Csmi::SUCCESS};
    const CommandOutcome& outcome = *answered;
    buffer.connectionStatus = Csmi::CONNECTION_SUCCESS;
    buffer.sspStatus = 0;
    buffer.scsiStatus = outcome.scsiStatus;
    // Sense data longer than the response field is cut, and the length reported is the cut one. No
    // sense at all is marked NO_DATA with length 0.
    const std::size_t senseLength = std::min(outcome.sense.size(), Csmi::SSP_RESPONSE_SIZE);
    buffer.dataPresent = senseLength == 0 ? Csmi::NO_DATA : Csmi::SENSE_DATA;
    Bytes::putBig16(buffer.responseLength, static_cast<std::uint32_t>(senseLength));
    std::memcpy(buffer.response, outcome.sense.data(), senseLength);
    buffer.transferred = outcome.transferred;
    return {};
}

} // namespace

CsmiControlNode::CsmiControlNode(DeviceContext& context, unsigned node) : m_context(context), m_node(node) {}

std::string CsmiControlNode::nodeName(unsigned node)
{
    // Drops the five characters of "/dev/", so node 0 gives "mpt2ctl". Any node number other than
    // 0 gives the older node's name.
    return std::string(node == 0 ? Csmi::NODE_PATH : Csmi::OLD_NODE_PATH).substr(std::strlen("/dev/"));
}

int CsmiControlNode::ioctl(unsigned long code, void* buffer)
{
    // The code is checked before the buffer is touched, so an unknown code never reads it. For a
    // known code the buffer must hold at least an IoctlHeader, since its fields are read before
    // the length is checked.
    const std::size_t needed = smallestLength(code);
    if (needed == 0)
        return -ENOTTY;
    auto& header = *static_cast<Csmi::IoctlHeader*>(buffer);
    const std::string name = nodeName(m_node);
    for (const CsmiAdapterDescription& adapter : m_context.store.machine().csmiAdapters) {
        // Both the node and the number must match, so adapters on different nodes may share a
        // controller number.
        if (adapter.controlNode != name || adapter.controllerNumber != header.controllerNumber)
            continue;
        // The length is judged only once an adapter matches: a short buffer for an unknown
        // controller gives -ENODEV. Here the driver answers the call, so the result is 0 and the
        // refusal goes into the header.
        if (header.length < needed) {
            header.returnCode = Csmi::INVALID_PARAMETER;
            return 0;
        }
        return dispatch(code, buffer, adapter);
    }
    return -ENODEV;
}

int CsmiControlNode::dispatch(unsigned long code, void* buffer, const CsmiAdapterDescription& adapter)
{
    Answer answer;
    switch (code) {
    case Csmi::GET_CONTROLLER_CONFIGURATION:
        answer = configuration(adapter, *static_cast<Csmi::ControllerConfigurationBuffer*>(buffer));
        break;
    case Csmi::GET_CONTROLLER_STATUS:
        answer = status(adapter, *static_cast<Csmi::ControllerStatusBuffer*>(buffer));
        break;
    case Csmi::GET_PHY_INFORMATION:
        answer = phyInformation(m_context, adapter, *static_cast<Csmi::PhyInformationBuffer*>(buffer));
        break;
    case Csmi::SMP_PASSTHROUGH:
        answer = smpPassthrough(m_context, adapter, *static_cast<Csmi::SmpPassthroughBuffer*>(buffer));
        break;
    // Only SSP_PASSTHROUGH can arrive here, because ioctl() has turned away the codes that
    // smallestLength() does not list.
    default:
        answer = sspPassthrough(m_context, adapter, *static_cast<Csmi::SspPassthroughBuffer*>(buffer));
        break;
    }
    if (answer.result == 0)
        static_cast<Csmi::IoctlHeader*>(buffer)->returnCode = answer.returnCode;
    return answer.result;
}

} // namespace Simulator
