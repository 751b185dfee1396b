#include "commands/TolkCommand.h"

#include "common/DebugLog.h"
#include "common/SynchronizationClock.h"
#include "transport/SenseData.h"

#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t ASC_NOT_READY_CAUSE = 0x04;

// Unit attention, and "logical unit not ready" reported as not ready or illegal request,
// pass by themselves; such replies are sent again.
bool isRetryable(const TolkRequest& request)
{
    if (request.scsiStatus != SenseData::SCSI_STATUS_CHECK_CONDITION)
        return false;
    const std::uint8_t key = SenseData::senseKey(request.senseBuffer);
    const std::uint8_t asc = SenseData::asc(request.senseBuffer);
    if (key == SenseData::SENSE_KEY_UNIT_ATTENTION)
        return true;
    return (key == SenseData::SENSE_KEY_NOT_READY || key == SenseData::SENSE_KEY_ILLEGAL_REQUEST) &&
           asc == ASC_NOT_READY_CAUSE;
}

// Every send starts from a clean reply part, so that nothing of an earlier send is taken for
// the answer of this one.
void clearReply(TolkRequest& request)
{
    request.lowLevelStatus = 0;
    request.commandStatus = 0;
    request.scsiStatus = 0;
    std::memset(request.senseBuffer, 0, SenseData::SENSE_BUFFER_SIZE);
    request.senseLength = SenseData::SENSE_BUFFER_SIZE;
}

} // namespace

void TolkCommand::sendWithRetries(TOLKDevice& device, TolkRequest& request, bool& sendResult)
{
    unsigned sends = 0;
    bool retryWanted = false;
    while (sends == 0 || (retryWanted && sends <= m_retryCount)) {
        clearReply(request);
        sendResult = sendRequest(device, request);
        retryWanted = isRetryable(request);
        ++sends;
        if (retryWanted && m_retryCount != 0 && sends <= m_retryCount) {
            Common::DebugLog().printf("TOLK COMMAND RETRY");
            Common::Synchronization::sleep(RETRY_PAUSE_MILLISECONDS);
        }
    }
}

bool TolkCommand::execute(TOLKDevice* device)
{
    resetStatus();
    std::array<std::uint8_t, SenseData::SENSE_BUFFER_SIZE> sense{};
    TolkRequest request;
    prepareRequest(request, sense.data(), SenseData::SENSE_BUFFER_SIZE);
    if (device == nullptr)
        return recordOutcome(false, false, request);

    marshalPayload();
    bool sendResult = false;
    sendWithRetries(*device, request, sendResult);
    unmarshalPayload();
    return recordOutcome(sendResult, request.direction == TolkRequest::DIRECTION_TO_CONTROLLER, request);
}
