#include "simulator/devices/controllers/InitiatorReplies.h"

#include <algorithm>

#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

constexpr std::uint8_t READ_SERVER_NAMES = 0xD7;
constexpr std::uint8_t GET_LOGGED_IN_DEVICES = 0xD8;
constexpr std::size_t SERVER_NAME_TABLE_SIZE = 2048;
constexpr std::size_t LOGGED_IN_HEADER_SIZE = 8;
constexpr std::size_t LOGGED_IN_ENTRY_SIZE = 16;

constexpr std::uint8_t REPORT_ACL = 0x00;
constexpr std::uint8_t SERVICE_ACTION_MASK = 0x1F;
constexpr unsigned ALLOCATION_OFFSET = 10;
constexpr unsigned ACCESS_CONTROL_CDB_LENGTH = 16;
// The data length counts the bytes after itself: the generation alone, no access entries.
constexpr std::uint32_t EMPTY_LIST_DATA_LENGTH = 4;
constexpr std::size_t REPORT_HEADER_SIZE = 8;

CommandOutcome delivered(const std::string& reply, std::uint8_t* data, std::uint32_t length)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, data, length);
    return outcome;
}

// The header counts the entries (big-endian, as the entries' bytes) and the bytes of the list.
std::string loggedInList(const std::vector<std::uint64_t>& ports)
{
    std::string reply(LOGGED_IN_HEADER_SIZE + LOGGED_IN_ENTRY_SIZE * ports.size(), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(reply.data());
    Bytes::putBig32(bytes, static_cast<std::uint32_t>(ports.size()));
    Bytes::putBig32(bytes + 4, static_cast<std::uint32_t>(LOGGED_IN_ENTRY_SIZE * ports.size()));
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

std::optional<CommandOutcome> answerInitiatorRead(const Machine& machine, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.toController)
        return std::nullopt;
    if (command.opcode == READ_SERVER_NAMES)
        return delivered(std::string(SERVER_NAME_TABLE_SIZE, '\0'), command.data, command.length);
    // No Fibre Channel port logs in to a remote controller: the host carries its commands.
    if (command.opcode == GET_LOGGED_IN_DEVICES)
        return delivered(loggedInList(path.remote ? std::vector<std::uint64_t>{} : loggedInPorts(machine, path.index)),
                         command.data, command.length);
    return std::nullopt;
}

CommandOutcome answerAccessControlIn(const ScsiCommand& command)
{
    if (command.cdbLength < ACCESS_CONTROL_CDB_LENGTH || (command.cdb[1] & SERVICE_ACTION_MASK) != REPORT_ACL)
        return invalidField();
    std::string reply(REPORT_HEADER_SIZE, '\0');
    Bytes::putBig32(reinterpret_cast<std::uint8_t*>(reply.data()), EMPTY_LIST_DATA_LENGTH);
    const std::uint32_t allocation = Bytes::big32(command.cdb + ALLOCATION_OFFSET);
    return delivered(reply, command.data, std::min(command.length, allocation));
}

} // namespace Simulator
