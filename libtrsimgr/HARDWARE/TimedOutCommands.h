#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

// The commands that a unit left unanswered until they timed out. A unit that did not answer a
// command is taken not to answer it for the rest of the program's command line (a one-shot list,
// a line of the shell: platform/CommandLine.h): the same command to the same
// unit is answered "timed out" at once instead of being sent and waited for again, whoever sends
// it (the library's own discovery or a caller's request); the next line sends it again. A command is its operation
// code and, for a legacy command carried in CDB 0x26 or 0x27, its opcode; its addressing (the
// logical drive, the page, the length) does not count, so a walk over a controller's logical
// drives pays the time-out once, not once per drive.
namespace Hardware::TimedOutCommands {

// `unit` names where requests go, in a form its driver chooses (the controller's node and the
// LUN, the remote port and the LUN). A request without a command block is never remembered.
bool timedOutBefore(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request);
void noteTimedOut(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request);

// Sends the request with `send` unless the unit left the command unanswered before: then, or
// when `send` answers the time-out result (0x80000006), the answer is 0x80000006 and the
// command is remembered for the unit; any other answer of `send` is returned as it is.
std::uint32_t sendUnlessTimedOut(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request,
                                 const std::function<std::uint32_t()>& send);

// The result of a driver call that failed with `error`: 0x80000006 when it timed out
// (ETIMEDOUT), else 0x80000009.
std::uint32_t failedCallResult(int error);

// The unit name of a device node reached by the operating system's SCSI layer (SCSI generic
// requests, the send-command ioctl): the node itself.
std::string nodeUnit(const std::string& node);

} // namespace Hardware::TimedOutCommands
