/*
 * Turns the outcome of one command into an unread mark on a device when readFault finds a fault in
 * it.
 */
#include "diagnostics/UnreadStructureMarks.h"

#include "transport/LowLevelStatus.h"

namespace Diagnostics {

void markUnreadStructure(Core::Device* device, Operations::CommandKind kind, std::uint8_t opcode,
                         const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict)
{
    if (device == nullptr)
        return;
    // Both halves matter: a command that was sent still goes on to readFault, even with
    // NOT_SUPPORTED.
    if (!sent && status.getLowLevelStatus() == LowLevelStatus::NOT_SUPPORTED)
        return;
    const std::optional<Operations::ReadFault> fault = Operations::readFault(status, sent, verdict);
    if (fault)
        Operations::noteRead(*device, kind, opcode, fault);
}

} // namespace Diagnostics
