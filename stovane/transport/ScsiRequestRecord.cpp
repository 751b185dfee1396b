#include "transport/ScsiRequestRecord.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/SenseData.h"

#include <algorithm>

namespace ScsiRequestRecord {

ReveVad::REVEVAD_SCSI_REQUEST pack(const ScsiRequest& request, const std::uint8_t* cdb, std::uint8_t cdbLength)
{
    ReveVad::REVEVAD_SCSI_REQUEST record{};
    // The library only reads the command block.
    record.cdb = const_cast<std::uint8_t*>(cdb);
    record.cdbLength = cdbLength;
    record.dataBuffer = request.dataBuffer;
    record.dataLength = request.dataLength;
    record.timeoutSeconds = request.timeout;
    record.senseBuffer = request.senseBuffer;
    record.senseLength = request.senseLength;
    return record;
}

ReveVad::REVEVAD_SCSI_REQUEST pack(const ScsiRequest& request)
{
    return pack(request, request.cdb, request.cdbLength);
}

bool copyReply(const ReveVad::REVEVAD_SCSI_REQUEST& record, ScsiRequest& request)
{
    request.senseLength = record.senseLength;
    request.scsiStatus = record.scsiStatus;
    request.commandStatus = record.commandStatus;
    request.transferred = std::min(record.dataLength, request.dataLength);
    return record.scsiStatus == SenseData::SCSI_STATUS_GOOD;
}

std::uint32_t plainDirection(std::uint32_t requestDirection)
{
    switch (requestDirection) {
    case ScsiRequest::DIRECTION_FROM_DEVICE:
        return ReveVad::Direction::fromDevice;
    case ScsiRequest::DIRECTION_TO_DEVICE:
        return ReveVad::Direction::toDevice;
    default:
        return ReveVad::Direction::noData;
    }
}

} // namespace ScsiRequestRecord
