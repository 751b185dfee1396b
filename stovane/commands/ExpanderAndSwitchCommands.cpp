#include "commands/ExpanderAndSwitchCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "commands/UnitReadyPolling.h"

#include <cstring>

namespace {

constexpr std::uint8_t BUFFER_VENDOR_MODE = 0x01;
constexpr std::uint8_t EXPANDER_BUFFER_ID = 0xD0;
constexpr std::uint8_t SWITCH_BUFFER_ID = 0x01;
constexpr std::size_t ASIC_REVISION_OFFSET = 20;
// The 16-bit fields of the switch configuration record.
constexpr std::size_t SWITCH_FIELDS[] = {2, 16};

Cdb<10> bufferCdb(std::uint8_t operationCode, std::uint8_t bufferId, std::uint32_t length)
{
    Cdb<10> cdb{operationCode, BUFFER_VENDOR_MODE, bufferId};
    storeBigEndian24(&cdb[6], length);
    return cdb;
}

} // namespace

bool ReadExpanderAsicRevision::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    // Cleared first: bytes a short reply does not reach hold nothing of an earlier send.
    std::memset(m_reply, 0, DATA_LENGTH);
    const auto cdb = bufferCdb(ScsiOperationCode::READ_BUFFER, EXPANDER_BUFFER_ID, DATA_LENGTH);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    bigEndianToHost32(m_reply + ASIC_REVISION_OFFSET);
    return true;
}

bool ReadSwitchConfiguration::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = bufferCdb(ScsiOperationCode::READ_BUFFER, SWITCH_BUFFER_ID, DATA_LENGTH);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    for (std::size_t field : SWITCH_FIELDS)
        bigEndianToHost16(m_reply + field);
    return true;
}

WriteSwitchConfiguration::WriteSwitchConfiguration(const void* record)
{
    std::memcpy(m_record.data(), record, DATA_LENGTH);
}

bool WriteSwitchConfiguration::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::array<std::uint8_t, DATA_LENGTH> wire = m_record;
    for (std::size_t field : SWITCH_FIELDS)
        hostToBigEndian16(wire.data() + field);
    const auto cdb = bufferCdb(ScsiOperationCode::WRITE_BUFFER, SWITCH_BUFFER_ID, DATA_LENGTH);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, wire.data(), DATA_LENGTH))
        return false;
    pollUntilReady(device, MAX_POLLS, PAUSE_MILLISECONDS);
    return true;
}
