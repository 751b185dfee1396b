#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mpconfig/BoardOps.h"
#include "mpconfig/ChannelFunctions.h"

namespace Kelvat {

// Values of `ProgramState::board_type`.
enum BoardType : std::int32_t {
    noBoard = 0,
    legacyBoard = 2,
    channelBoardUnidentified = 3,
    vyk2 = 4,
    vyk3 = 5,
    vyk4 = 6,
};

constexpr bool isChannelBoard(std::int32_t boardType)
{
    return boardType >= channelBoardUnidentified && boardType <= vyk4;
}

// The most variables a command line may give with -s.
constexpr int maxVariables = 25;
// The receive time-out until -t changes it.
constexpr std::int32_t defaultTimeoutMs = 60000;

// The one process-wide record of options and run state; it lives for the whole run.
struct ProgramState {
    std::int32_t board_type = noBoard;
    std::int32_t debug_level = 0;
    float required_fw = 0.0f;
    float user_min_fw = 0.0f;
    float fw_version = 0.0f;
    // Empty when none is chosen.
    std::string script_file;
    std::string log_file;
    bool min_fw_given = false;
    std::int32_t channel_errno = 0;
    std::int32_t legacy_errno = 0;
    std::int32_t script_errors = 0;
    bool xml_verbose = false;
    bool alloc_failed = false;
    bool script_read_error = false;
    std::int32_t var_count = 0;
    std::array<std::string, maxVariables> var_names{};
    std::array<std::string, maxVariables> var_values{};
    bool reset_pending = false;
    bool mgmt_disabled = false;
    std::uint32_t empty_reads = 0;
    std::uint8_t unsupported_model = 0;
    ChannelFunctions channelFunctions{};
    TrsCiChannel* channel = nullptr;
    BoardOps boardOps{};
    std::int32_t timeout_ms = defaultTimeoutMs;
    // Set when script_file is the temporary copy of standard input made for -i.
    bool script_file_is_temporary = false;
};

// The process's record.
ProgramState& programState();

// Puts the record back to its start values (tests run several flows in one process).
void resetProgramState();

} // namespace Kelvat
