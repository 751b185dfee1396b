#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "commands/ReplyConsistency.h"
#include "commands/SCSIStatus.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// What a device's information reads could not take from the device. A read whose command
// failed, whose reply came back short or whose reply does not hold together publishes nothing
// from it; it leaves a mark on the device that names its controller command and why, so that
// a view says what it cannot show instead of showing nothing or zeros in its place. Each read
// operation clears its device's marks when it starts afresh. The reads that discover the devices
// behind a controller (its enclosures and the devices its lists name) mark the controller apart
// from its information reads, whose start leaves those marks alone. The devices whose own reads
// come with their discovery (an enclosure's serial number, an enclosure processor's versions, a
// logical drive's search for its disk) carry the marks of those reads, which the start of their
// information reads leaves alone.
namespace Operations {

// Why one read gave nothing.
enum class ReadFault : std::uint8_t {
    COMMAND_FAILED, // the controller or the transport refused the command
    TIMED_OUT,      // no answer within the time-out
    CUT_SHORT,      // the reply ended before the record did
    NOT_VALID,      // the reply does not hold together as its record
    NOT_SENT,       // the read stopped at an earlier read that failed
};

// Whether the read sent a controller command or a SCSI command (the two number their operations
// apart).
enum class CommandKind : std::uint8_t { CONTROLLER, SCSI };

struct UnreadRead {
    std::uint8_t opcode;
    ReadFault fault;
    CommandKind kind = CommandKind::CONTROLLER;

    bool operator==(const UnreadRead&) const = default;
};

using UnreadReads = std::vector<UnreadRead>;

void clearUnreadInformation(Core::Device& device);
// Adds the read to the device's marks; a command already marked keeps its first reason.
void markUnread(Core::Device& device, std::uint8_t opcode, ReadFault fault);
// Sets the mark of one read of the devices behind the controller-level device to its outcome:
// the reason it gave nothing, or, for a reply taken whole, no mark.
void noteDevicesRead(Core::Device& controller, CommandKind kind, std::uint8_t opcode, std::optional<ReadFault> fault);
// Sets the mark of one of the device's own reads that come with its discovery to its outcome.
// The marks are kept on the device even when none is left, so that a device found again
// replaces the marks of the one it merges into.
void noteRead(Core::Device& device, CommandKind kind, std::uint8_t opcode, std::optional<ReadFault> fault);
// The device's marks in the order they were made: those of its information reads, then those of
// the reads that came with its discovery, then those of the devices behind it.
UnreadReads unreadInformationOf(const Core::Device& device);
// The marks of the reads of the devices behind the device alone.
UnreadReads unreadDevicesOf(const Core::Device& device);
bool isUnread(const Core::Device& device, std::uint8_t opcode);

// A result for the reads of a conversation that stopped before them: each marks itself not sent.
Core::OperationReturn stoppedConversation();

// The reason of a send that failed: a time-out, a reply cut short on its way, or a refusal.
ReadFault faultOfFailedSend(const SCSIStatus& status);

// The reason a reply of a command that went through is not taken: cut short, not its record, or
// nothing for a whole reply.
std::optional<ReadFault> faultOfVerdict(ReplyConsistency::Verdict verdict);

// What kept a reply from being taken whole: the reason its send failed, or the verdict on the
// reply of a send that went through; nothing when it came whole.
std::optional<ReadFault> readFault(const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict);

// The same for the read of something a device may not hold: the device's answer that it holds
// none of it (answeredNothingThere) leaves nothing unread.
std::optional<ReadFault> optionalReadFault(const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict);

// Whether a failed send is the device's answer that it holds nothing of what was asked: a check
// condition of an illegal request (no such buffer, page or region).
bool answeredNothingThere(const SCSIStatus& status);

}  // namespace Operations
