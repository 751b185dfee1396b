#include "commands/JudgedScsiCommand.h"

#include "transport/CommandStatus.h"

bool JudgedScsiCommand::readJudged(SCSIDevice* device, ScsiRequest& request, std::span<const std::uint8_t> cdb,
                                   std::uint8_t* data, std::uint32_t length, ReplyConsistency::Check check)
{
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, data, length))
        return false;
    if (request.commandStatus == CommandStatus::DATA_UNDERRUN) {
        m_verdict = ReplyConsistency::Verdict::CUT_SHORT;
        return false;
    }
    if (request.commandStatus != CommandStatus::GOOD && request.commandStatus != CommandStatus::DATA_OVERRUN)
        return false;
    if (!check(data, length)) {
        m_verdict = ReplyConsistency::Verdict::NOT_VALID;
        return false;
    }
    return true;
}
