#include "commands/ScsiCommand.h"

#include "transport/SenseData.h"

#include <array>

bool ScsiCommand::execute(SCSIDevice* device)
{
    resetStatus();
    std::array<std::uint8_t, SenseData::SENSE_BUFFER_SIZE> sense{};
    ScsiRequest request;
    prepareRequest(request, sense.data(), SenseData::SENSE_BUFFER_SIZE);
    const bool sendResult = device != nullptr && sendRequest(device, request);
    m_transferred = request.transferred;
    return recordOutcome(sendResult, request.direction == ScsiRequest::DIRECTION_TO_DEVICE, request);
}

bool ScsiCommand::sendCommand(SCSIDevice* device, ScsiRequest& request, std::span<const std::uint8_t> cdb,
                              std::uint32_t direction, void* data, std::uint32_t dataLength)
{
    request.direction = direction;
    request.cdb = cdb.data();
    request.cdbLength = static_cast<std::uint8_t>(cdb.size());
    request.dataBuffer = static_cast<std::uint8_t*>(data);
    request.dataLength = dataLength;
    request.senseLength = SenseData::SENSE_BUFFER_SIZE;
    return device->sendRequest(request) && request.scsiStatus == SenseData::SCSI_STATUS_GOOD;
}
