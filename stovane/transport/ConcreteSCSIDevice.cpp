#include "transport/ConcreteSCSIDevice.h"

#include "common/SynchronizationClock.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ControlRequestSend.h"
#include "transport/ControllerScan.h"
#include "transport/ScsiRequestRecord.h"
#include "transport/SendProfiling.h"

namespace {

bool isMessageDirection(std::uint32_t requestDirection)
{
    return requestDirection == ScsiRequest::DIRECTION_FROM_DEVICE_ALTERNATE ||
           requestDirection == ScsiRequest::DIRECTION_TO_DEVICE_ALTERNATE;
}

std::uint32_t controlDirection(std::uint32_t requestDirection)
{
    switch (requestDirection) {
    case ScsiRequest::DIRECTION_FROM_DEVICE_ALTERNATE:
        return ReveVad::Direction::messageFlag | ReveVad::Direction::fromDevice;
    case ScsiRequest::DIRECTION_TO_DEVICE_ALTERNATE:
        return ReveVad::Direction::messageFlag | ReveVad::Direction::toDevice;
    default:
        return ScsiRequestRecord::plainDirection(requestDirection);
    }
}

} // namespace

ConcreteSCSIDevice::ConcreteSCSIDevice(const IMHandle& handle)
    : m_handle(handle)
{
}

bool ConcreteSCSIDevice::sendRequest(ScsiRequest& request)
{
    const SendProfiling profiling;
    bool good = false;
    if (!isMessageDirection(request.direction) || acceptsMessages(request)) {
        ReveVad::REVEVAD_SCSI_REQUEST record = ScsiRequestRecord::pack(request);
        good = sendControlRecord(m_handle, ReveVad::ControlCode::scsiRequest, controlDirection(request.direction),
                                 record, request) &&
               ScsiRequestRecord::copyReply(record, request);
    }
    profiling.logScsiCommand();
    return good;
}

bool ConcreteSCSIDevice::acceptsMessages(ScsiRequest& request)
{
    ReveVad::REVEVAD_OBJECT_INFO info{};
    std::uint32_t size = sizeof(info);
    const std::uint32_t result =
        commandRouter().cacheModGetObjectInfo(m_handle, ReveVad::InfoCode::objectInfo, 0, &info, &size);
    if (result != ReveVad::Result::success) {
        request.lowLevelStatus = result;
        return false;
    }
    if ((info.capabilities & ReveVad::capabilityMessageRequests) == 0) {
        request.commandStatus = 0;
        request.scsiStatus = 0;
        return false;
    }
    return true;
}

std::uint32_t ConcreteSCSIDevice::getMaxTransferLength()
{
    return 0;
}

bool ConcreteSCSIDevice::rescan()
{
    ReveVad::REVEVAD_REG_NEW_DISK registration{};
    std::uint32_t size = sizeof(registration);
    if (commandRouter().cacheModSetObjectInfo(m_handle, ReveVad::SetCode::regNewDisk, 0, &registration, &size) !=
        ReveVad::Result::success)
        return false;
    Common::Synchronization::sleep(RESCAN_PAUSE_MILLISECONDS);
    ConcreteSCSIDevice scanned(m_handle);
    return runControllerScan(scanned);
}

IMHandle ConcreteSCSIDevice::getHandle() const
{
    return m_handle;
}

void ConcreteSCSIDevice::setHandle(const IMHandle& handle)
{
    m_handle = handle;
}
