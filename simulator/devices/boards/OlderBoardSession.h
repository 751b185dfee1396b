#pragma once

#include <deque>
#include <optional>
#include <string>

#include "simulator/devices/boards/ScriptRunner.h"
#include "simulator/machine/MachineStore.h"

// The emulated older board (RUDAK II) behind its driver node: each request packet gets one
// reply. It answers the queries from what it holds, takes a script in chunks and hands out
// the response in pieces, asks for the machine file's host files through its file service
// while the script runs, and restores its factory defaults on a reset.
namespace Simulator::Boards {

namespace OlderStatus {
inline constexpr std::uint32_t scriptDone = 0x80000001;
inline constexpr std::uint32_t fileService = 0x80000003;
inline constexpr std::uint32_t parserBusy = 0x80000004;
inline constexpr std::uint32_t resend = 0x80000005;
} // namespace OlderStatus

class OlderBoardSession {
public:
    explicit OlderBoardSession(MachineStore& store) : m_store(store) {}

    // The reply to one request packet; none when the board gives none.
    std::optional<std::string> request(const std::string& packet);

private:
    std::string scriptChunk(const std::string& packet);
    std::string responseRead();
    std::string fileService(const std::string& packet);
    std::string serviceReply(std::uint32_t operation, const std::string& data);
    std::string openNextFile();
    void runText(const std::string& text);
    void servedHostFiles();
    const ManagementBoardDescription& board() { return *m_store.machine().managementBoard; }

    MachineStore& m_store;
    ScriptRunner m_runner;
    std::deque<std::string> m_pieces;
    bool m_chunkStatusUsed = false;
    bool m_resendAsked = false;
    unsigned m_quietReads = 0;
    // The file service of this transfer.
    bool m_hostFilesServed = true;
    std::size_t m_hostFile = 0;
    std::size_t m_written = 0;
    unsigned m_reads = 0;
    std::string m_received;
    std::string m_heldText; // the script that waits for the host files
};

} // namespace Simulator::Boards
