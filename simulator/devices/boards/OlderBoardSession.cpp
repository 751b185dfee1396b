#include "simulator/devices/boards/OlderBoardSession.h"

#include <algorithm>

#include "simulator/devices/boards/BoardPackets.h"
#include "simulator/devices/boards/BoardReplies.h"
#include "simulator/machine/BoardCatalogue.h"

namespace Simulator::Boards {

namespace {

constexpr char DECLARATION_START[] = "<?xml";
constexpr char HEADER_START[] = "<FWCFG";
constexpr std::size_t CHUNK_LENGTH = 8;
constexpr std::size_t CHUNK_DATA = 10;
constexpr std::size_t RESPONSE_LENGTH = 12;
constexpr std::size_t RESPONSE_DATA = 14;
constexpr std::size_t SERVICE_OPERATION = 12;
constexpr std::size_t SERVICE_DATA = 20;
constexpr std::size_t REQUEST_DATA = 16;
constexpr std::uint16_t SCRIPT_PHASE = 0x8048;
constexpr std::uint16_t FILE_PHASE = 0x8088;
constexpr std::uint32_t OPEN = 1;
constexpr std::uint32_t READ = 2;
constexpr std::uint32_t WRITE = 3;
constexpr std::uint32_t CLOSE = 4;
constexpr std::uint32_t START = 5;
// Response reads that find nothing while the script waits for its closing tag, before the
// board gives the script up: a script that never ends must not hold the host for ever.
constexpr unsigned MOST_QUIET_READS = 20;
constexpr unsigned MOST_HOST_FILE_READS = 64;

} // namespace

std::optional<std::string> OlderBoardSession::request(const std::string& packet)
{
    if (packet.size() < Header::size || !m_store.machine().managementBoard)
        return std::nullopt;
    const auto command = static_cast<std::uint16_t>(get16(packet, Header::command));
    std::string reply;
    if (command == Command::scriptChunk)
        reply = scriptChunk(packet);
    else if (command == Command::responseRead)
        reply = responseRead();
    else if (command == Command::fileService)
        reply = fileService(packet);
    else {
        std::optional<std::string> answer = olderReply(board(), packet);
        if (answer && command == Command::reset && get32(*answer, Header::status) == 0) {
            m_store.update([](Machine& machine) {
                restoreFactoryDefaults(*machine.managementBoard);
                ++machine.managementBoard->resets;
                return true;
            });
        }
        return answer;
    }
    // The chunk's injected status is the board's answer to the first chunk alone.
    if (command != Command::scriptChunk && !injectResponse(board(), command, reply))
        return std::nullopt;
    return reply;
}

std::string OlderBoardSession::scriptChunk(const std::string& sent)
{
    std::string reply = packet(Command::scriptChunk | Command::replyBit, Header::size + 4);
    const std::size_t length = std::min<std::size_t>({get16(sent, CHUNK_LENGTH), MOST_SCRIPT_TEXT,
                                                      sent.size() > CHUNK_DATA ? sent.size() - CHUNK_DATA : 0});
    std::string text = sent.substr(std::min(sent.size(), CHUNK_DATA), length);
    // The first chunk of a transfer begins with the declaration and the configuration header;
    // one sent again after the board asked for it begins no new transfer.
    const bool first = text.compare(0, sizeof DECLARATION_START - 1, DECLARATION_START) == 0;
    if (first && !m_resendAsked) {
        m_runner.restart();
        m_pieces.clear();
        m_chunkStatusUsed = false;
        m_hostFilesServed = board().hostFiles.empty();
        m_hostFile = 0;
        m_heldText.clear();
    }
    m_resendAsked = false;
    if (first) {
        const std::size_t header = text.find(HEADER_START);
        const std::size_t headerEnd = header == std::string::npos ? header : text.find('>', header);
        if (headerEnd != std::string::npos)
            text.erase(header, headerEnd + 1 - header);
    }
    for (const BoardResponse& response : board().responses) {
        if (response.command == Command::scriptChunk && response.status && !m_chunkStatusUsed) {
            m_chunkStatusUsed = true;
            put32(reply, Header::status, *response.status);
            // A chunk the board did not take is sent again.
            if (*response.status == OlderStatus::resend) {
                m_resendAsked = true;
                return reply;
            }
        }
    }
    m_quietReads = 0;
    // The board serves its host files before it runs the script.
    if (!m_hostFilesServed) {
        m_heldText += text;
        return reply;
    }
    runText(text);
    return reply;
}

void OlderBoardSession::runText(const std::string& text)
{
    std::vector<std::string> responses;
    m_store.update([&](Machine& machine) {
        bool changed = false;
        m_runner.feed(text, *machine.managementBoard, responses, changed);
        return changed;
    });
    for (const std::string& response : responses) {
        for (std::size_t at = 0; at < response.size(); at += MOST_SCRIPT_TEXT)
            m_pieces.push_back(response.substr(at, MOST_SCRIPT_TEXT));
    }
}

void OlderBoardSession::servedHostFiles()
{
    m_hostFilesServed = true;
    const std::string held = std::move(m_heldText);
    m_heldText.clear();
    runText(held);
}

std::string OlderBoardSession::responseRead()
{
    std::string reply = packet(Command::responseRead | Command::replyBit, RESPONSE_DATA);
    if (!m_hostFilesServed && !m_heldText.empty()) {
        put32(reply, Header::status, OlderStatus::fileService);
        return reply;
    }
    if (!m_pieces.empty()) {
        const std::string piece = m_pieces.front();
        m_pieces.pop_front();
        reply = packet(Command::responseRead | Command::replyBit, RESPONSE_DATA + piece.size());
        put16(reply, RESPONSE_LENGTH, static_cast<std::uint32_t>(piece.size()));
        std::copy(piece.begin(), piece.end(), reply.begin() + RESPONSE_DATA);
        return reply;
    }
    if (!m_runner.finished() && ++m_quietReads >= MOST_QUIET_READS) {
        m_runner.abandon();
        m_pieces.push_back(responseDocument(ScriptStatus::syntax, "Syntax error: the script ended before its closing tag.", ""));
        return responseRead();
    }
    if (m_runner.finished())
        put32(reply, Header::status, OlderStatus::scriptDone);
    return reply;
}

std::string OlderBoardSession::serviceReply(std::uint32_t operation, const std::string& data)
{
    std::string reply = packet(FILE_PHASE, SERVICE_DATA + data.size());
    put32(reply, SERVICE_OPERATION, operation);
    std::copy(data.begin(), data.end(), reply.begin() + SERVICE_DATA);
    return reply;
}

std::string OlderBoardSession::openNextFile()
{
    if (m_hostFile >= board().hostFiles.size()) {
        servedHostFiles();
        return serviceReply(CLOSE, "");
    }
    const BoardHostFile& file = board().hostFiles[m_hostFile];
    std::string fields(HostFileRequest::nameField + file.mode.size() + 1, '\0');
    std::copy(file.name.begin(), file.name.end(), fields.begin());
    std::copy(file.mode.begin(), file.mode.end(), fields.begin() + HostFileRequest::nameField);
    m_received.clear();
    m_written = 0;
    m_reads = 0;
    return serviceReply(OPEN, fields);
}

std::string OlderBoardSession::fileService(const std::string& sent)
{
    if (m_hostFilesServed) {
        std::string reply = packet(SCRIPT_PHASE, SERVICE_DATA);
        return reply;
    }
    const std::uint32_t operation = get32(sent, 8);
    const std::uint32_t handle = get32(sent, 12);
    const std::size_t length = std::min<std::size_t>(get16(sent, Header::length), sent.size());
    const std::string data = length > REQUEST_DATA ? sent.substr(REQUEST_DATA, length - REQUEST_DATA) : std::string();
    if (operation == START)
        return openNextFile();
    const BoardHostFile file = board().hostFiles[m_hostFile];
    const auto finishFile = [&](bool keep) {
        if (keep) {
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
        if (m_hostFile < board().hostFiles.size())
            return openNextFile();
        servedHostFiles();
        return serviceReply(CLOSE, "");
    };
    if (operation == OPEN && handle == 0)
        return finishFile(false);
    if ((operation == OPEN && file.action == "read") || operation == READ) {
        m_received += data;
        if (operation == READ && (data.empty() || ++m_reads >= MOST_HOST_FILE_READS))
            return finishFile(true);
        return serviceReply(READ, "");
    }
    if (m_written < file.data.size()) {
        const std::string part = file.data.substr(m_written, MOST_SCRIPT_TEXT);
        m_written += part.size();
        return serviceReply(WRITE, part);
    }
    return finishFile(false);
}

} // namespace Simulator::Boards
