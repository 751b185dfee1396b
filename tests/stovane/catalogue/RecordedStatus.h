#pragma once

#include <cstdint>
#include <cstring>

#include "commands/SCSIStatus.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "transport/ScsiRequest.h"
#include "transport/SenseData.h"

namespace CatalogueTest {

// A status record filled as a reading command's execute fills it from the reply.
class RecordedStatus : public SCSIStatus {
public:
    explicit RecordedStatus(const TestSupport::ScriptedReply& reply)
    {
        resetStatus();
        ScsiRequest request;
        request.senseBuffer = m_sense;
        request.senseLength = sizeof m_sense;
        const bool sent = TestSupport::answerRequest(reply, request, false);
        recordOutcome(sent, false, request);
    }

private:
    std::uint8_t m_sense[SenseData::SENSE_BUFFER_SIZE] = {};
};

// CHECK CONDITION with the sense data, ended by the controller with the command status.
inline TestSupport::ScriptedReply commandReply(std::uint16_t commandStatus, std::uint8_t senseKey, std::uint8_t asc,
                                               std::uint8_t ascq)
{
    TestSupport::ScriptedReply reply = TestSupport::ScriptedReply::checkCondition(senseKey, asc, ascq);
    reply.commandStatus = commandStatus;
    return reply;
}

inline const char* mappedStatus(const TestSupport::ScriptedReply& reply)
{
    return RecordedStatus(reply).getMappedStatus();
}

} // namespace CatalogueTest
