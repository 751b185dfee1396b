#include "transport/ConcreteIMDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ControlRequestSend.h"
#include "transport/SendProfiling.h"
#include "transport/SenseData.h"

#include <algorithm>

namespace {

std::uint32_t controlDirection(std::uint32_t requestDirection)
{
    switch (requestDirection) {
    case IMRequest::DIRECTION_FROM_DEVICE:
        return ReveVad::Direction::fromDevice;
    case IMRequest::DIRECTION_TO_DEVICE:
        return ReveVad::Direction::toDevice;
    default:
        return ReveVad::Direction::noData;
    }
}

// No sense buffer: the drive's outcome comes back in the status fields and the result word.
ReveVad::REVEVAD_SCSI_REQUEST pack(IMRequest& request)
{
    ReveVad::REVEVAD_SCSI_REQUEST record{};
    record.cdb = request.commandBlock.data();
    record.cdbLength = IMRequest::COMMAND_BLOCK_SIZE;
    record.dataBuffer = request.dataBuffer;
    record.dataLength = request.dataLength;
    record.timeoutSeconds = request.timeout;
    return record;
}

bool copyReply(const ReveVad::REVEVAD_SCSI_REQUEST& record, IMRequest& request)
{
    request.commandStatus = record.commandStatus;
    request.scsiStatus = record.scsiStatus;
    request.resultWord = record.senseLength;
    request.transferred = std::min(record.dataLength, request.dataLength);
    return record.scsiStatus == SenseData::SCSI_STATUS_GOOD;
}

} // namespace

ConcreteIMDevice::ConcreteIMDevice(const IMHandle& handle)
    : m_handle(handle)
{
}

bool ConcreteIMDevice::sendRequest(IMRequest& request)
{
    const SendProfiling profiling;
    ReveVad::REVEVAD_SCSI_REQUEST record = pack(request);
    const bool good = sendControlRecord(m_handle, ReveVad::ControlCode::scsiRequest,
                                        controlDirection(request.direction), record, request) &&
                      copyReply(record, request);
    profiling.logScsiCommand();
    return good;
}

IMHandle ConcreteIMDevice::getHandle() const
{
    return m_handle;
}

void ConcreteIMDevice::setHandle(const IMHandle& handle)
{
    m_handle = handle;
}
