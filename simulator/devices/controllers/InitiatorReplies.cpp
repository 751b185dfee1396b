/*
 * Answers what a host asks about the initiators a controller knows: the names stored for servers,
 * the Fibre Channel ports logged in to it, and its access control reports. Each answer is built in
 * full as a string and then delivered, cut to the length the caller allows. The first two look the
 * controller up in the machine by its path, while the access control command is given the
 * controller directly and checks the request before choosing a report.
 */
#include "simulator/devices/controllers/InitiatorReplies.h"

#include <algorithm>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/AccessListReplies.h"

namespace Simulator {

namespace {

constexpr std::size_t LOGGED_IN_HEADER_SIZE = 8;
constexpr std::size_t LOGGED_IN_ENTRY_SIZE = 16;

constexpr std::uint8_t REPORT_ACL = 0x00;
constexpr std::uint8_t REPORT_HOST_MODES = 0x18;
constexpr std::uint8_t REPORT_HOST_ATTRIBUTES = 0x19;
constexpr std::uint8_t SERVICE_ACTION_MASK = 0x1F;
constexpr unsigned ACCESS_CODE_OFFSET = 2;
constexpr unsigned ALLOCATION_OFFSET = 10;
constexpr unsigned ACCESS_CONTROL_CDB_LENGTH = 16;

CommandOutcome delivered(const std::string& reply, std::uint8_t* data, std::uint32_t length)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, data, length);
    return outcome;
}

// The header counts the entries (big-endian, as the entries' bytes) and the bytes of the list.
std::string loggedInList(const std::vector<std::uint64_t>& ports)
{
    // Two ports make 8 + 2 * 16 = 40 bytes, with 2 and 32 in the header. Without ports the header
    // alone is sent, holding zeros.
    std::string reply(LOGGED_IN_HEADER_SIZE + LOGGED_IN_ENTRY_SIZE * ports.size(), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(reply.data());
    Bytes::putBig32(bytes, static_cast<std::uint32_t>(ports.size()));
    Bytes::putBig32(bytes + 4, static_cast<std::uint32_t>(LOGGED_IN_ENTRY_SIZE * ports.size()));
    // The port name takes the first 8 bytes of its 16-byte entry; the rest stay zero.
    for (std::size_t i = 0; i < ports.size(); ++i)
        Bytes::putBig64(bytes + LOGGED_IN_HEADER_SIZE + LOGGED_IN_ENTRY_SIZE * i, ports[i]);
    return reply;
}

} // namespace

std::vector<std::uint64_t> loggedInPorts(const Machine& machine, unsigned index)
{
    std::vector<std::uint64_t> ports;
    for (const FibreLibraryDescription& library : machine.fibreLibraries) {
        for (const FibreAdapterDescription& adapter : library.adapters) {
            for (const FibrePortDescription& port : adapter.ports) {
                // A port is listed once however many of its remote ports lead to this controller,
                // and both ends have to be online.
                const bool reaches = std::any_of(port.remotePorts.begin(), port.remotePorts.end(), [index](const RemotePortDescription& remote) {
                    return remote.state == "online" && remote.controller == index;
                });
                if (port.state == "online" && reaches)
                    ports.push_back(port.portWwn);
            }
        }
    }
    return ports;
}

CommandOutcome readServerNames(const Machine& machine, const ControllerPath& path, const LegacyCommand& command)
{
    // A remote path or an index past the list gets the table of an empty presentation instead of
    // an error. The empty one is a named local because the reference below may bind to it.
    const PresentationDescription none;
    const bool own = !path.remote && path.index < machine.controllers.size();
    const PresentationDescription& presentation = own ? machine.controllers[path.index].presentation : none;
    return delivered(serverNameTable(presentation, SERVER_NAME_TABLE_SIZE), command.data, command.length);
}

// No Fibre Channel port logs in to a remote controller: the host carries its commands.
CommandOutcome loggedInDevices(const Machine& machine, const ControllerPath& path, const LegacyCommand& command)
{
    return delivered(loggedInList(path.remote ? std::vector<std::uint64_t>{} : loggedInPorts(machine, path.index)),
                     command.data, command.length);
}

CommandOutcome answerAccessControlIn(const ControllerDescription& controller, const ScsiCommand& command)
{
    // The length is checked first, since the code below reads the access code and the allocation
    // length from inside the CDB.
    if (command.cdbLength < ACCESS_CONTROL_CDB_LENGTH)
        return invalidField();
    const PresentationDescription& presentation = controller.presentation;
    // A selective presentation demands its access code before any report, whichever service action
    // is asked for.
    if (presentation.selective && !carriesAccessCode(command.cdb + ACCESS_CODE_OFFSET, presentation))
        return invalidField();
    const std::uint32_t allocation = Bytes::big32(command.cdb + ALLOCATION_OFFSET);
    // Both limits hold: a buffer of 512 bytes with an allocation length of 96 receives at most 96.
    const std::uint32_t length = std::min(command.length, allocation);
    // Only the low five bits choose the report, so a byte of 0x38 still selects 0x18, the host
    // modes.
    switch (command.cdb[1] & SERVICE_ACTION_MASK) {
    case REPORT_ACL:
        return delivered(accessListReport(presentation), command.data, length);
    case REPORT_HOST_MODES:
        return delivered(hostModesReport(), command.data, length);
    case REPORT_HOST_ATTRIBUTES:
        return delivered(hostAttributesReport(presentation), command.data, length);
    default:
        return invalidField();
    }
}

} // namespace Simulator
