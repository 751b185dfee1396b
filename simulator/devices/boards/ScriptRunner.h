#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/devices/boards/ScriptMarkup.h"
#include "simulator/machine/BoardCatalogue.h"
#include "simulator/machine/BoardDescription.h"

// Runs a script in the boards' command language as its text arrives: each command is carried
// out on the board's holdings when its element is complete, and answered with one response
// document (its status, its message and, for a read command, the data). The run stops at the
// first command that fails.
namespace Simulator::Boards {

// The status values the boards answer with.
namespace ScriptStatus {
inline constexpr std::uint32_t ok = 0x0000;
inline constexpr std::uint32_t syntax = 0x0001;
inline constexpr std::uint32_t badValue = 0x0004;
inline constexpr std::uint32_t readOnly = 0x0023;
inline constexpr std::uint32_t noSuchUser = 0x0051;
} // namespace ScriptStatus

// The board's name in its reset notice.
inline constexpr char BOARD_PRODUCT_NAME[] = "QV Farwatch Management Processor";

class ScriptRunner {
public:
    void restart();
    // Runs what `text` completes on `board`: appends a response document per command to
    // `responses` and sets `changed` when the board's holdings changed.
    void feed(const std::string& text, ManagementBoardDescription& board, std::vector<std::string>& responses, bool& changed);
    // The script's root element has closed, or a command failed.
    bool finished() const { return m_finished; }
    bool failed() const { return m_failed; }
    // Gives the script up as failed (it never ended).
    void abandon() { m_finished = m_failed = true; }

private:
    struct Command {
        MarkupTag tag;
        std::vector<MarkupTag> settings;
    };
    // What a write command came to: its status and message, and a notice for its response.
    struct Outcome {
        std::uint32_t status = ScriptStatus::ok;
        std::string message;
        std::string notice;
    };
    static Outcome refused(std::uint32_t status, const std::string& message);
    void take(const MarkupTag& tag, ManagementBoardDescription& board, std::vector<std::string>& responses, bool& changed);
    void run(const Command& command, ManagementBoardDescription& board, std::vector<std::string>& responses, bool& changed);
    // The data a read command returns; none for a command that reads nothing.
    std::optional<std::string> readData(const std::string& name, ManagementBoardDescription& board) const;
    // Answers a command with the machine file's injected status, when it has one.
    bool injected(const std::string& name, const ManagementBoardDescription& board, std::vector<std::string>& responses);
    Outcome writeSettings(const GroupInfo& info, const std::vector<MarkupTag>& settings, ManagementBoardDescription& board);
    Outcome addUser(const Command& command, ManagementBoardDescription& board);
    Outcome deleteUser(const Command& command, ManagementBoardDescription& board);
    Outcome serverSetting(const Command& command, ManagementBoardDescription& board);
    void fail(std::uint32_t status, const std::string& message, std::vector<std::string>& responses);

    MarkupReader m_reader;
    std::string m_block;
    bool m_writeMode = false;
    bool m_inCommand = false;
    unsigned m_depth = 0; // elements open inside the command
    Command m_command;
    bool m_finished = false;
    bool m_failed = false;
};

// One response document of the boards.
std::string responseDocument(std::uint32_t status, const std::string& message, const std::string& data);
// A text with the five characters XML reserves written as their entities.
std::string escapeMarkup(const std::string& text);

} // namespace Simulator::Boards
