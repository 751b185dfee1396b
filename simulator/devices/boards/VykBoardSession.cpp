#include "simulator/devices/boards/VykBoardSession.h"

#include <algorithm>

#include "simulator/devices/boards/BoardPackets.h"
#include "simulator/devices/boards/BoardReplies.h"
#include "simulator/machine/BoardCatalogue.h"

namespace Simulator::Boards {

namespace {

constexpr char HEADER_START[] = "<FWCFG";
// The most read requests the board makes for one host file, so that an endless file ends.
constexpr unsigned MOST_HOST_FILE_READS = 64;
constexpr std::size_t MOST_RESPONSE_TEXT = HOST_RECEIVE_BUFFER - SCRIPT_TEXT_OFFSET;

// A response cut into pieces that each fit one reply, at line ends where it can be.
std::vector<std::string> responsePieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + MOST_RESPONSE_TEXT);
        if (end < text.size()) {
            const std::size_t line = text.rfind('\n', end - 1);
            if (line != std::string::npos && line >= at)
                end = line + 1;
        }
        pieces.push_back(text.substr(at, end - at));
        at = end;
    }
    return pieces;
}

// The text a packet carries from `offset`, within both its length field and the bytes received.
std::string packetText(const std::string& packet, std::size_t offset)
{
    const std::size_t length = std::min<std::size_t>(get16(packet, Header::length), packet.size());
    return length > offset ? packet.substr(offset, length - offset) : std::string();
}

} // namespace

std::string VykBoardSession::takeAnswer()
{
    std::string answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void VykBoardSession::receive(const std::string& packet)
{
    if (packet.size() < Header::size || !m_store.machine().managementBoard)
        return;
    const auto command = static_cast<std::uint16_t>(get16(packet, Header::command));
    if (command == Command::scriptPacket) {
        scriptPacket(packet);
        return;
    }
    if (command == Command::hostFile) {
        hostFileReply(packet);
        return;
    }
    std::optional<std::string> reply = vykReply(board(), packet);
    if (command == Command::reset && reply && get32(*reply, Header::status) == 0) {
        m_store.update([](Machine& machine) {
            restoreFactoryDefaults(*machine.managementBoard);
            ++machine.managementBoard->resets;
            return true;
        });
    }
    if (reply)
        m_answers.push_back(*reply);
}

void VykBoardSession::answerScript(std::uint32_t code, const std::string& text)
{
    std::string reply = packet(Command::scriptPacket | Command::replyBit, SCRIPT_TEXT_OFFSET + text.size());
    put32(reply, Header::status, code);
    std::copy(text.begin(), text.end(), reply.begin() + SCRIPT_TEXT_OFFSET);
    m_answers.push_back(reply);
}

void VykBoardSession::scriptPacket(const std::string& packet)
{
    const std::string text = packetText(packet, Header::size);
    if (get16(packet, Header::sequence) == 0) {
        // A new transfer: what the last one left unread is dropped.
        m_answers.clear();
        m_runner.restart();
        m_transferOpen = true;
        m_expectMore = true;
        m_hostFilesServed = board().hostFiles.empty();
        m_heldChunk.clear();
        for (const BoardResponse& response : board().responses) {
            if (response.command == Command::scriptPacket && response.status) {
                answerScript(*response.status);
                m_transferOpen = false;
                return;
            }
        }
        answerScript(ScriptCode::nextPacket);
        return;
    }
    if (!m_transferOpen)
        return;
    if (text.empty()) {
        // An empty packet after a full chunk asks for the rest; after a short one it ends the transfer.
        if (!m_expectMore) {
            m_transferOpen = false;
            return;
        }
        m_expectMore = false;
        answerScript(ScriptCode::nextPacket);
        return;
    }
    if (text.compare(0, sizeof HEADER_START - 1, HEADER_START) == 0) {
        answerScript(ScriptCode::nextPacket);
        return;
    }
    m_expectMore = text.size() >= MOST_SCRIPT_TEXT;
    if (!m_hostFilesServed) {
        m_heldChunk = text;
        m_hostFile = 0;
        startHostFile();
        return;
    }
    runScript(text);
}

void VykBoardSession::runScript(const std::string& text)
{
    std::vector<std::string> responses;
    if (m_runner.finished()) {
        answerScript(ScriptCode::nextPacket);
        return;
    }
    m_store.update([&](Machine& machine) {
        bool changed = false;
        m_runner.feed(text, *machine.managementBoard, responses, changed);
        return changed;
    });
    for (const std::string& response : responses) {
        for (const std::string& piece : responsePieces(response))
            answerScript(ScriptCode::response, piece);
    }
    if (m_runner.failed()) {
        m_transferOpen = false;
        return;
    }
    answerScript(ScriptCode::nextPacket);
}

void VykBoardSession::sendHostFileRequest(std::uint32_t request, std::uint32_t handle, const std::string& data)
{
    std::string reply = packet(Command::hostFile | Command::replyBit, HostFileRequest::dataOffset + data.size(), m_sequence++);
    put32(reply, 8, request);
    put32(reply, 12, handle);
    std::copy(data.begin(), data.end(), reply.begin() + HostFileRequest::dataOffset);
    m_answers.push_back(reply);
}

void VykBoardSession::startHostFile()
{
    if (m_hostFile >= board().hostFiles.size()) {
        m_hostFilesServed = true;
        const std::string chunk = std::move(m_heldChunk);
        m_heldChunk.clear();
        runScript(chunk);
        return;
    }
    const BoardHostFile& file = board().hostFiles[m_hostFile];
    // The name fills its field without a terminating zero when it is 256 bytes long.
    std::string fields(HostFileRequest::nameField + file.mode.size() + 1, '\0');
    std::copy(file.name.begin(), file.name.end(), fields.begin());
    std::copy(file.mode.begin(), file.mode.end(), fields.begin() + HostFileRequest::nameField);
    m_received.clear();
    m_reads = 0;
    sendHostFileRequest(HostFileRequest::open, 0, fields);
}

void VykBoardSession::nextHostFile(bool keepReceived)
{
    if (keepReceived) {
        const std::size_t index = m_hostFile;
        const std::string received = m_received;
        m_store.update([&](Machine& machine) {
            auto& files = machine.managementBoard->hostFiles;
            if (index >= files.size() || files[index].received == received)
                return false;
            files[index].received = received;
            return true;
        });
    }
    ++m_hostFile;
    startHostFile();
}

void VykBoardSession::hostFileReply(const std::string& packet)
{
    if (m_hostFilesServed || m_hostFile >= board().hostFiles.size())
        return;
    const BoardHostFile file = board().hostFiles[m_hostFile];
    const std::uint32_t request = get32(packet, 8);
    const std::string data = packetText(packet, HostFileRequest::dataOffset);
    if (request == HostFileRequest::open) {
        const std::uint32_t given = get32(packet, 12);
        if (given == 0) {
            nextHostFile(false);
            return;
        }
        m_handle = file.handle.value_or(given);
        if (file.action == "read") {
            sendHostFileRequest(HostFileRequest::read, m_handle, "");
            return;
        }
        for (std::size_t at = 0; at < file.data.size(); at += MOST_SCRIPT_TEXT)
            sendHostFileRequest(HostFileRequest::write, m_handle, file.data.substr(at, MOST_SCRIPT_TEXT));
        sendHostFileRequest(HostFileRequest::close, m_handle, "");
        nextHostFile(false);
        return;
    }
    if (request != HostFileRequest::read)
        return;
    m_received += data;
    if (!data.empty() && ++m_reads < MOST_HOST_FILE_READS) {
        sendHostFileRequest(HostFileRequest::read, m_handle, "");
        return;
    }
    sendHostFileRequest(HostFileRequest::close, m_handle, "");
    nextHostFile(true);
}

} // namespace Simulator::Boards
