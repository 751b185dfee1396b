#pragma once

#include <cstdint>
#include <string>

namespace Simulator {

// The records of one command as an emulated device receives and answers it, which fault
// injection matches and changes.

// What one command did: the SCSI status, the controller's command status, the sense data
// and the number of data bytes moved.
struct CommandOutcome {
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    std::string sense;
    std::uint32_t transferred = 0;
};

namespace ScsiStatusCode {
inline constexpr std::uint8_t GOOD_STATUS = 0x00;
inline constexpr std::uint8_t CHECK_CONDITION_STATUS = 0x02;
} // namespace ScsiStatusCode

// The controller's command status values.
namespace ControllerStatus {
inline constexpr std::uint16_t COMPLETED = 0;
inline constexpr std::uint16_t TARGET_STATUS = 1;
inline constexpr std::uint16_t DATA_UNDERRUN = 2;
inline constexpr std::uint16_t INVALID_COMMAND = 4;
} // namespace ControllerStatus

// One command on its way into a controller: the 8-byte LUN address it goes to, its CDB and
// its data area.
struct ControllerRequest {
    std::uint8_t lun[8] = {};
    const std::uint8_t* cdb = nullptr;
    unsigned cdbLength = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    bool toDevice = false;
    // Whether a CDB 0x26 or 0x27 to a controller is a legacy command: the passthrough marks
    // it behind the CDB; other paths carry nothing else.
    bool legacyMarker = true;
    // The time-out the sender gives the command (0: none): a hung command fails after it.
    unsigned timeoutSeconds = 0;
};

} // namespace Simulator
