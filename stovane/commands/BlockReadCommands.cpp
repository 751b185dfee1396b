#include "commands/BlockReadCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/SizeUnits.h"

namespace {

constexpr std::uint8_t READ_CAPACITY_16_SERVICE_ACTION = 0x10;
using Common::BLOCK_BYTES;

} // namespace

bool SCSIReadCapacity10::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<10> cdb{ScsiOperationCode::READ_CAPACITY_10};
    storeBigEndian32(&cdb[2], m_blockAddress);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    auto* reply = static_cast<std::uint8_t*>(m_reply);
    bigEndianToHost32(reply);
    bigEndianToHost32(reply + 4);
    return true;
}

bool SCSIReadCapacity16::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<16> cdb{ScsiOperationCode::SERVICE_ACTION_IN_16, READ_CAPACITY_16_SERVICE_ACTION};
    storeBigEndian64(&cdb[2], m_blockAddress);
    storeBigEndian32(&cdb[10], DATA_LENGTH);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    auto* reply = static_cast<std::uint8_t*>(m_reply);
    bigEndianToHost64(reply);
    bigEndianToHost32(reply + 8);
    return true;
}

bool SCSIRead10::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<10> cdb{ScsiOperationCode::READ_10};
    storeBigEndian32(&cdb[2], m_blockAddress);
    storeBigEndian16(&cdb[7], static_cast<std::uint16_t>(m_byteCount / BLOCK_BYTES));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_data, m_byteCount);
}

bool SCSIRead16::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<16> cdb{ScsiOperationCode::READ_16};
    storeBigEndian64(&cdb[2], m_blockAddress);
    storeBigEndian32(&cdb[10], m_byteCount / BLOCK_BYTES);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_data, m_byteCount);
}
