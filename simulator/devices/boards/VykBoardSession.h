#pragma once

#include <deque>
#include <string>
#include <vector>

#include "simulator/devices/boards/ScriptRunner.h"
#include "simulator/machine/MachineStore.h"

// One channel to the emulated Vyk board: the packets the host sends on it and the board's
// answers, queued in order. The board answers the query commands from what it holds, runs
// the scripts sent to it (keeping what they change in the machine file), asks the host for
// the host files the machine file names while a script runs, and restores its factory
// defaults on a reset.
namespace Simulator::Boards {

class VykBoardSession {
public:
    explicit VykBoardSession(MachineStore& store) : m_store(store) {}

    // Takes one packet of the host.
    void receive(const std::string& packet);
    bool hasAnswer() const { return !m_answers.empty(); }
    // The oldest answer, taken off the queue.
    std::string takeAnswer();
    // Puts an answer back at the front (a reader that could not take it whole).
    void putBack(std::string answer) { m_answers.push_front(std::move(answer)); }

private:
    void scriptPacket(const std::string& packet);
    void hostFileReply(const std::string& packet);
    void runScript(const std::string& text);
    void answerScript(std::uint32_t code, const std::string& text = "");
    void startHostFile();
    void nextHostFile(bool keepReceived);
    void sendHostFileRequest(std::uint32_t request, std::uint32_t handle, const std::string& data);
    const ManagementBoardDescription& board() { return *m_store.machine().managementBoard; }

    MachineStore& m_store;
    std::deque<std::string> m_answers;
    ScriptRunner m_runner;
    bool m_expectMore = false;
    bool m_transferOpen = false;
    // The host-file service of this transfer.
    bool m_hostFilesServed = false;
    std::size_t m_hostFile = 0;
    std::uint32_t m_handle = 0;
    unsigned m_reads = 0;
    std::string m_received;
    std::string m_heldChunk;
    std::uint16_t m_sequence = 0;
};

} // namespace Simulator::Boards
