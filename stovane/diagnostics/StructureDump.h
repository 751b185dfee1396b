#pragma once

#include <cstddef>
#include <cstdint>

#include "commands/ReplyConsistency.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/UnreadStructureMarks.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/DumpRecord.h"

namespace Diagnostics {

// Sends the command of a structure dump; true when its reply came back, not ended early by the
// device. A structure not read so is marked on the device (UnreadStructureMarks.h) by the
// kind and operation code of its command.
template <class Command, class Device>
bool readWholeReply(Command& command, Device& device, Operations::CommandKind kind, std::uint8_t opcode)
{
    const bool sent = command.execute(&device);
    const ReplyConsistency::Verdict verdict = sent && command.getCommandStatus() == CommandStatus::DATA_UNDERRUN
                                                  ? ReplyConsistency::Verdict::CUT_SHORT
                                                  : ReplyConsistency::Verdict::WHOLE;
    markUnreadStructureOf(device, kind, opcode, command, sent, verdict);
    return sent && verdict == ReplyConsistency::Verdict::WHOLE;
}

// Whether a command that failed still brought the device's own answer (as a drive the
// controller cannot identify answers with its place and an error status): the structure is then
// given as its error record, but it is no read that failed.
using FailedAnswer = bool (*)(const std::uint8_t* reply, std::size_t size);

// The same for one of the controller commands: true when its reply came back whole, neither cut
// short nor, for a record with a check, failing it (commands/ReplyConsistency.h).
template <class Command, class Device>
bool readWholeStructure(Command& command, Device& device, FailedAnswer answered = nullptr)
{
    const bool sent = command.execute(&device);
    if (!sent && answered != nullptr && answered(command.data(), command.size()))
        return false;
    const ReplyConsistency::Verdict verdict =
        sent ? ReplyConsistency::verdictOf(command) : ReplyConsistency::Verdict::WHOLE;
    markUnreadStructureOf(device, Operations::CommandKind::CONTROLLER, Command::Trait::OPCODE, command, sent, verdict);
    return sent && verdict == ReplyConsistency::Verdict::WHOLE;
}

// The same with a check of the record that its command's trait does not carry (one the
// report alone applies): a reply that fails it is marked not valid.
template <class Command, class Device>
bool readCheckedStructure(Command& command, Device& device, ReplyConsistency::Check check)
{
    if (!readWholeStructure(command, device))
        return false;
    if (check(command.data(), command.size()))
        return true;
    markUnreadStructureOf(device, Operations::CommandKind::CONTROLLER, Command::Trait::OPCODE, command, true,
                          ReplyConsistency::Verdict::NOT_VALID);
    return false;
}

// Reads one structure with the command and publishes it below the parent: on success an
// ATTR_NAME_STRUCTURE record of that name (a constant text) holding the reply's members,
// which is returned for the caller to decorate; when the send failed or the reply did not
// come back whole, the command-error record in its place, and an empty pointer. The
// command is one of the controller commands, which own their reply buffer (data and size).
template <class Command, class Device>
DumpRecord dumpStructure(Command& command, Device& device, const char* structureName, const DumpRecord& parent,
                         FailedAnswer answered = nullptr)
{
    if (!readWholeStructure(command, device, answered)) {
        Operations::publishCommandError(command, structureName, parent, nullptr);
        return DumpRecord();
    }
    const DumpRecord record = appendStructureRecord(parent, structureName);
    publishStructureMember(structureName, command.data(), command.size(), record);
    return record;
}

} // namespace Diagnostics
