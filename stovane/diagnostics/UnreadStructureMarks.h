#pragma once

#include <cstdint>

#include "commands/ReplyConsistency.h"
#include "commands/SCSIStatus.h"
#include "core/Device.h"
#include "operations/framework/UnreadInformation.h"

namespace Diagnostics {

// Marks on the reported device a structure the report could not read: its command failed or
// timed out, or its reply came back short or not as its record (operations/framework/
// UnreadInformation.h), so that the diag command says so under the controller and fails. A
// request the path to the device does not carry is the path's limit, not a failed read, and
// leaves no mark.
void markUnreadStructure(Core::Device* device, Operations::CommandKind kind, std::uint8_t opcode,
                         const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict);

// The same for a device the dump reached by its transport side.
template <class Transport>
void markUnreadStructureOf(Transport& transport, Operations::CommandKind kind, std::uint8_t opcode,
                           const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict)
{
    markUnreadStructure(dynamic_cast<Core::Device*>(&transport), kind, opcode, status, sent, verdict);
}

} // namespace Diagnostics
