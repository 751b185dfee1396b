#include "commands/ChassisSerialNumberCommands.h"

#include "payload_layouts/ScsiOperationCodes.h"
#include "commands/UnitReadyPolling.h"
#include "common/SynchronizationClock.h"

#include <algorithm>

namespace {

constexpr std::uint8_t MEMORY_WRITE_FLAGS = 0xE0;
constexpr std::uint8_t SERIAL_NUMBER_REGION = 0x93;

static_assert(sizeof(std::array<std::uint32_t, 8>) == WriteChassisSerialNumber::DATA_LENGTH);

} // namespace

bool ReadChassisSerialNumber::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const Cdb<6> cdb{ScsiOperationCode::READ_6, 0, 0, SERIAL_NUMBER_REGION, DATA_LENGTH};
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

WriteChassisSerialNumber::WriteChassisSerialNumber(std::span<const std::uint32_t, 8> record)
{
    std::copy(record.begin(), record.end(), m_record.begin());
}

bool WriteChassisSerialNumber::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const Cdb<6> cdb{ScsiOperationCode::WRITE_6, MEMORY_WRITE_FLAGS, 0, SERIAL_NUMBER_REGION, DATA_LENGTH};
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, m_record.data(), DATA_LENGTH))
        return false;
    Common::Synchronization::sleep(PAUSE_MILLISECONDS);
    pollUntilReady(device, MAX_POLLS, PAUSE_MILLISECONDS);
    Common::Synchronization::sleep(PAUSE_MILLISECONDS);
    return true;
}
