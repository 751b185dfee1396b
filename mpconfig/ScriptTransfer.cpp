// The script transfer to a channel board: the script goes out chunk by chunk whenever the
// board asks, its responses go to the log and to response checking, and the board's host-file
// requests are served in between.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/Console.h"
#include "mpconfig/HostFileService.h"
#include "mpconfig/PacketExchange.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ResponseCheck.h"
#include "mpconfig/ScriptVariables.h"
#include "mpconfig/TransferFiles.h"
#include "mpconfig/VykOperations.h"

namespace Kelvat {

namespace {

constexpr char xmlDeclaration[] = "<?xml version=\"1.0\"?>\r\n";
constexpr char configurationHeader[] = "<FWCFG VERSION=\"2.24\">";
// A board of unknown generation below this firmware level takes no configuration header.
constexpr float headerMinimumFirmware = 1.50f;

enum TransferResult {
    transferDone = 0,
    scriptNotOpened = 12,
    noScript = 13,
    // The log cannot be opened, or a file the transfer writes (the log, a host file) could not be written.
    logNotWritten = 14,
    receiveFailed = 15,
    scriptNotRead = 16,
    parserBusy = 17,
    responseNotChecked = 18,
    invalidReply = 19,
    sendFailed = 20,
};

std::uint32_t readU32(const std::uint8_t* buffer, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

void debug(const char* line)
{
    if (debugging())
        debug_printf("%s", line);
}

// One call of send_script: the streams, the packet counter and the host files of the transfer.
class ScriptTransfer {
public:
    explicit ScriptTransfer(TransferFiles& files)
        : m_script(files.script()), m_output(files.output()), m_hostFiles(files.hostFiles())
    {
    }

    int run();

private:
    // The packet's length field, bounded by the bytes that arrived.
    std::size_t packetLength() const
    {
        std::uint16_t length = 0;
        std::memcpy(&length, m_received.data(), sizeof length);
        return length < m_receivedCount ? length : m_receivedCount;
    }
    std::uint32_t wordAt(std::size_t offset) const
    {
        return offset + sizeof(std::uint32_t) <= m_receivedCount ? readU32(m_received.data(), offset) : 0;
    }
    std::uint16_t nextSequence() { return m_sequence++; }

    // A handled packet: 0 to go on serving, otherwise the transfer's result (-1: ended cleanly).
    int dispatch(std::uint16_t command);
    int sendNextPacket();
    int takeResponse();
    void openHostFile();
    void readHostFile();
    void writeHostFile();
    void closeHostFile();

    std::FILE* m_script;
    std::FILE* m_output;
    HostFileService& m_hostFiles;
    std::uint16_t m_sequence = 1;
    bool m_headerSent = false;
    bool m_done = false;
    std::uint32_t m_sendStatus = 0;
    // One packet from the board, with room for a zero byte after the longest one.
    std::array<std::uint8_t, ReplySize::script + 1> m_received{};
    std::uint32_t m_receivedCount = 0;
    std::array<char, packetDataMax> m_data{};
};

constexpr int endedCleanly = -1;

int ScriptTransfer::run()
{
    m_sendStatus = send_packet(0, sizeof xmlDeclaration - 1, xmlDeclaration);
    while (!m_done && m_sendStatus == 0) {
        const std::uint16_t command = recv_004X(m_received.data(), ReplySize::script, m_receivedCount);
        m_received[ReplySize::script] = 0;
        if (debugging())
            debug_printf("recv_004X has returned command: cmd = %x \n", command);
        const int result = dispatch(command);
        if (result == endedCleanly)
            return transferDone;
        if (result != 0)
            return result;
    }
    if (m_sendStatus != 0) {
        if (debugging())
            debug_printf("ERROR: %#x (%u), %s\n", m_sendStatus, m_sendStatus,
                         programState().channelFunctions.TrsCiStatusText(m_sendStatus));
        return sendFailed;
    }
    return transferDone;
}

int ScriptTransfer::dispatch(std::uint16_t command)
{
    if (command == 0) {
        if (debugging())
            debug_printf("Error: recv_004X has encountered error. cmd = %x\n", command);
        return receiveFailed;
    }
    if (command == scriptReplyCommand) {
        const std::uint32_t code = wordAt(ScriptReply::codeOffset);
        if (code == ScriptReply::nextPacket)
            return sendNextPacket();
        if (code == ScriptReply::parserBusy) {
            debug("Host XML Parser is in use. Try again later.\n");
            return parserBusy;
        }
        return takeResponse();
    }
    if (command == hostFileRequestCommand) {
        switch (wordAt(HostFileRequest::requestOffset)) {
        case HostFileRequest::open: openHostFile(); break;
        case HostFileRequest::read: readHostFile(); break;
        case HostFileRequest::write: writeHostFile(); break;
        case HostFileRequest::close: closeHostFile(); break;
        default: break;
        }
        return 0;
    }
    debug("Received invalid reply. Quitting.\n");
    return invalidReply;
}

int ScriptTransfer::sendNextPacket()
{
    debug("Received request for next packet.\n");
    const ProgramState& state = programState();
    const bool takesHeader = !(state.board_type == channelBoardUnidentified && state.fw_version < headerMinimumFirmware);
    if (!m_headerSent && takesHeader) {
        m_sendStatus = send_packet(nextSequence(), sizeof configurationHeader - 1, configurationHeader);
        m_headerSent = true;
        return 0;
    }
    if (std::feof(m_script) != 0) {
        debug("Reached end of file.\n");
        m_sendStatus = send_packet(nextSequence(), 0, nullptr);
        m_done = true;
        return 0;
    }
    std::uint16_t count = 0;
    if (read_script_with_substitution(m_data.data(), m_script, packetDataMax, count) == 1)
        return scriptNotRead;
    if (debugging()) {
        debug_printf("Read %4u bytes from file\n", static_cast<unsigned>(count));
        debug_printf("Read packet from file\n");
    }
    m_sendStatus = send_packet(nextSequence(), count, m_data.data());
    return 0;
}

int ScriptTransfer::takeResponse()
{
    debug("Received Response.\n");
    const std::size_t length = packetLength();
    const std::size_t textLength = length > ScriptReply::textOffset ? length - ScriptReply::textOffset : 0;
    char* const text = reinterpret_cast<char*>(m_received.data() + ScriptReply::textOffset);
    // The text ends where the packet ends, whatever the board put after it.
    text[textLength] = '\0';
    std::size_t count = 0;
    if (programState().xml_verbose)
        count = std::fwrite(text, 1, textLength, m_output);
    if (parse_response(text, textLength, m_output) < 0)
        return responseNotChecked;
    if (debugging()) {
        debug_printf("Wrote %4u bytes to log.\n", static_cast<unsigned>(count));
        debug_printf("Wrote Reply to log.\n");
    }
    return programState().script_errors != 0 ? endedCleanly : 0;
}

void ScriptTransfer::openHostFile()
{
    debug("Received Request to open host file.\n");
    const std::size_t length = m_receivedCount;
    const char* const packet = reinterpret_cast<const char*>(m_received.data());
    std::string name;
    std::string mode;
    if (length > HostFileRequest::nameOffset) {
        const std::size_t nameRoom = length - HostFileRequest::nameOffset;
        name = HostFileService::nameWithin(packet + HostFileRequest::nameOffset,
                                           nameRoom < HostFileRequest::nameSize ? nameRoom : HostFileRequest::nameSize);
    }
    if (length > HostFileRequest::modeOffset)
        mode = HostFileService::nameWithin(packet + HostFileRequest::modeOffset, length - HostFileRequest::modeOffset);
    if (debugging())
        debug_printf("Requested: Filename: %s, Mode: %s\n", name.c_str(), mode.c_str());
    const std::uint32_t handle = m_hostFiles.open(name, mode);
    if (debugging())
        debug_printf("Open Filehandle: %08x\n", handle);
    m_sendStatus = send_file_reply(nextSequence(), HostFileRequest::open, handle, 0, nullptr);
}

void ScriptTransfer::readHostFile()
{
    const std::uint32_t handle = wordAt(HostFileRequest::handleOffset);
    debug("Received Request for file data.\n");
    if (debugging())
        debug_printf("Requested Filehandle: %08x\n", handle);
    if (m_hostFiles.atEnd(handle)) {
        debug("Reached end of file.\n");
        m_sendStatus = send_file_reply(nextSequence(), HostFileRequest::read, handle, 0, nullptr);
        return;
    }
    const auto count = static_cast<std::uint16_t>(m_hostFiles.read(handle, m_data.data(), packetDataMax));
    if (debugging())
        debug_printf("Read %4u bytes from file\n", static_cast<unsigned>(count));
    m_sendStatus = send_file_reply(nextSequence(), HostFileRequest::read, handle, count, m_data.data());
}

void ScriptTransfer::writeHostFile()
{
    const std::uint32_t handle = wordAt(HostFileRequest::handleOffset);
    debug("Recieved Request to write file.\n");
    if (debugging())
        debug_printf("Requested Filehandle: %08x\n", handle);
    const std::size_t length = packetLength();
    const std::size_t size = length > HostFileRequest::dataOffset ? length - HostFileRequest::dataOffset : 0;
    const std::size_t count = m_hostFiles.write(handle, m_received.data() + HostFileRequest::dataOffset, size);
    if (debugging())
        debug_printf("Wrote %4u bytes to file\n", static_cast<unsigned>(count));
}

void ScriptTransfer::closeHostFile()
{
    const std::uint32_t handle = wordAt(HostFileRequest::handleOffset);
    debug("Received Request to close host file.\n");
    if (debugging())
        debug_printf("Closing Filehandle: %p\n", reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle)));
    m_hostFiles.close(handle);
}

} // namespace

int send_script()
{
    if (programState().script_file.empty())
        return noScript;
    TransferFiles files;
    switch (files.open()) {
    case TransferFiles::Opened::scriptNotOpened: return scriptNotOpened;
    case TransferFiles::Opened::logNotOpened: return logNotWritten;
    case TransferFiles::Opened::yes: break;
    }
    ScriptTransfer transfer(files);
    const int result = transfer.run();
    const bool written = files.finish();
    return result == transferDone && !written ? logNotWritten : result;
}

} // namespace Kelvat
