#include "commands/GetLoggedInDevices.h"

#include "commands/BigEndianFields.h"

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
    if (!device.sendRequest(request))
        return false;

    const std::uint32_t count = loadBigEndian32(m_buffer.data());
    if (count > MAX_ENTRIES)
        return false;
    m_buffer.assign(HEADER_SIZE + ENTRY_SIZE * count, 0);
    attachBuffer(request, m_buffer);
    return device.sendRequest(request);
}
