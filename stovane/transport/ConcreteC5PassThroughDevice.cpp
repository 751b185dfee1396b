#include "transport/ConcreteC5PassThroughDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ControlRequestSend.h"
#include "transport/ScsiRequestRecord.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t TARGET_OFFSET = 1;

using WrappedCdb = std::array<std::uint8_t, ConcreteC5PassThroughDevice::WRAPPER_SIZE>;

WrappedCdb wrap(std::uint8_t target, const ScsiRequest& request)
{
    WrappedCdb wrapped{};
    wrapped[0] = ConcreteC5PassThroughDevice::WRAPPER_OPCODE;
    wrapped[TARGET_OFFSET] = target;
    if (request.cdbLength != 0)
        std::memcpy(&wrapped[ConcreteC5PassThroughDevice::WRAPPED_CDB_OFFSET], request.cdb, request.cdbLength);
    return wrapped;
}

} // namespace

ConcreteC5PassThroughDevice::ConcreteC5PassThroughDevice(const IMHandle& controllerHandle, const std::uint8_t& target)
    : m_handle(controllerHandle)
    , m_target(target)
{
}

std::uint8_t ConcreteC5PassThroughDevice::getControllerLocation()
{
    return 0;
}

std::uint16_t ConcreteC5PassThroughDevice::getMaxLogicalDrives()
{
    return 0;
}

std::uint16_t ConcreteC5PassThroughDevice::getMaxPhysicalDrives()
{
    return 0;
}

bool ConcreteC5PassThroughDevice::sendRequest(TolkRequest&)
{
    return false;
}

std::uint32_t ConcreteC5PassThroughDevice::getTransferSize(const std::uint8_t&)
{
    return 0;
}

void ConcreteC5PassThroughDevice::setTransferSize(const std::uint8_t&, const std::uint32_t&)
{
}

bool ConcreteC5PassThroughDevice::sendRequest(ScsiRequest& request)
{
    if (request.cdbLength > MAX_WRAPPED_CDB_LENGTH) {
        request.lowLevelStatus = ReveVad::Result::invalidRequest;
        return false;
    }
    const WrappedCdb wrapped = wrap(m_target, request);
    ReveVad::REVEVAD_SCSI_REQUEST record = ScsiRequestRecord::pack(request, wrapped.data(), static_cast<std::uint8_t>(WRAPPER_SIZE));
    return sendControlRecord(m_handle, ReveVad::ControlCode::scsiRequest,
                             ScsiRequestRecord::plainDirection(request.direction), record, request) &&
           ScsiRequestRecord::copyReply(record, request);
}

std::uint32_t ConcreteC5PassThroughDevice::getMaxTransferLength()
{
    return 0;
}

bool ConcreteC5PassThroughDevice::rescan()
{
    return false;
}

IMHandle ConcreteC5PassThroughDevice::getHandle() const
{
    return m_handle;
}

void ConcreteC5PassThroughDevice::setHandle(const IMHandle& handle)
{
    m_handle = handle;
}
