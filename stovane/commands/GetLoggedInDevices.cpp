#include "commands/GetLoggedInDevices.h"

#include "commands/BigEndianFields.h"
#include "transport/CommandStatus.h"

namespace {

// A header read that the controller refused (an invalid command, say) leaves no count to
// size the list by, even when the SCSI status is good.
bool headerDelivered(const TolkRequest& request)
{
    return request.commandStatus == CommandStatus::GOOD || request.commandStatus == CommandStatus::DATA_UNDERRUN ||
           request.commandStatus == CommandStatus::DATA_OVERRUN;
}

} // namespace

GetLoggedInDevices::GetLoggedInDevices()
    : m_buffer(HEADER_SIZE, 0)
{
}

bool GetLoggedInDevices::sendRequest(TOLKDevice& device, TolkRequest& request)
{
    request.opcode = OPCODE;
    request.direction = TolkRequest::DIRECTION_FROM_CONTROLLER;
    request.addressWord = m_addressWord;
    request.setUnitField(0);
    m_buffer.assign(HEADER_SIZE, 0);
    attachBuffer(request, m_buffer);
    if (!device.sendRequest(request) || !headerDelivered(request))
        return false;

    const std::uint32_t count = loadBigEndian32(m_buffer.data());
    if (count > MAX_ENTRIES)
        return false;
    m_buffer.assign(HEADER_SIZE + ENTRY_SIZE * count, 0);
    attachBuffer(request, m_buffer);
    return device.sendRequest(request);
}
