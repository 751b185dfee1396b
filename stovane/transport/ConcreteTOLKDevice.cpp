#include "transport/ConcreteTOLKDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ControlRequestSend.h"
#include "transport/SendProfiling.h"
#include "transport/SenseData.h"

namespace {

std::uint32_t controlDirection(std::uint32_t requestDirection)
{
    switch (requestDirection) {
    case TolkRequest::DIRECTION_FROM_CONTROLLER:
        return ReveVad::Direction::fromDevice;
    case TolkRequest::DIRECTION_TO_CONTROLLER:
        return ReveVad::Direction::toDevice;
    default:
        return ReveVad::Direction::noData;
    }
}

ReveVad::REVEVAD_TOLK_REQUEST pack(const TolkRequest& request)
{
    ReveVad::REVEVAD_TOLK_REQUEST record{};
    record.command = request.opcode;
    record.commandAddress = request.addressWord;
    record.unitSelector = static_cast<std::uint32_t>(request.unitByte) | static_cast<std::uint32_t>(request.indexByte) << 8;
    record.dataBuffer = request.dataBuffer;
    record.dataLength = request.dataLength;
    record.timeoutSeconds = request.timeout;
    record.senseBuffer = request.senseBuffer;
    record.senseLength = request.senseLength;
    record.transferLength = request.blockCount;
    return record;
}

bool copyReply(const ReveVad::REVEVAD_TOLK_REQUEST& record, TolkRequest& request)
{
    request.senseLength = record.senseLength;
    request.scsiStatus = record.scsiStatus;
    request.commandStatus = record.commandStatus;
    return record.scsiStatus == SenseData::SCSI_STATUS_GOOD;
}

} // namespace

ConcreteTOLKDevice::ConcreteTOLKDevice(const IMHandle& handle, const std::uint8_t& location,
                                       const std::uint16_t& maxLogicalDrives, const std::uint16_t& maxPhysicalDrives)
    : m_handle(handle)
    , m_location(location)
    , m_maxLogicalDrives(maxLogicalDrives)
    , m_maxPhysicalDrives(maxPhysicalDrives)
{
}

std::uint8_t ConcreteTOLKDevice::getControllerLocation()
{
    return m_location;
}

std::uint16_t ConcreteTOLKDevice::getMaxLogicalDrives()
{
    return m_maxLogicalDrives;
}

std::uint16_t ConcreteTOLKDevice::getMaxPhysicalDrives()
{
    return m_maxPhysicalDrives;
}

bool ConcreteTOLKDevice::sendRequest(TolkRequest& request)
{
    const SendProfiling profiling;
    ReveVad::REVEVAD_TOLK_REQUEST record = pack(request);
    const bool good = sendControlRecord(m_handle, ReveVad::ControlCode::tolkRequest,
                                        controlDirection(request.direction), record, request) &&
                      copyReply(record, request);
    profiling.logControllerCommand(request.opcode);
    return good;
}

std::uint32_t ConcreteTOLKDevice::getTransferSize(const std::uint8_t& opcode)
{
    const auto found = m_transferSizes.find(opcode);
    return found != m_transferSizes.end() ? found->second : 0;
}

void ConcreteTOLKDevice::setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size)
{
    m_transferSizes[opcode] = size;
}

IMHandle ConcreteTOLKDevice::getHandle() const
{
    return m_handle;
}

void ConcreteTOLKDevice::setHandle(const IMHandle& handle)
{
    m_handle = handle;
}
