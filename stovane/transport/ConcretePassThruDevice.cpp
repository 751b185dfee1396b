#include "transport/ConcretePassThruDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ControlRequestSend.h"
#include "transport/ScsiRequestRecord.h"
#include "transport/SendProfiling.h"

#include <cstring>

namespace {

constexpr std::size_t HANDLE_WORD = 0;
constexpr std::size_t TARGET_FIRST_WORD = 1;

ReveVad::REVEVAD_PASSTHRU_REQUEST pack(const ConcretePassThruDevice::Address& address, const ScsiRequest& request)
{
    ReveVad::REVEVAD_PASSTHRU_REQUEST record{};
    static_assert(sizeof(record.targetAddress) == (std::tuple_size_v<ConcretePassThruDevice::Address> - TARGET_FIRST_WORD) * sizeof(std::uint32_t));
    std::memcpy(record.targetAddress, &address[TARGET_FIRST_WORD], sizeof(record.targetAddress));
    record.scsiRequest = ScsiRequestRecord::pack(request);
    return record;
}

} // namespace

ConcretePassThruDevice::ConcretePassThruDevice()
    : m_address{}
{
}

ConcretePassThruDevice::ConcretePassThruDevice(const Address& address)
    : m_address(address)
{
}

bool ConcretePassThruDevice::sendRequest(ScsiRequest& request)
{
    const SendProfiling profiling;
    bool good = false;
    if (controllerHandle() != 0) {
        ReveVad::REVEVAD_PASSTHRU_REQUEST record = pack(m_address, request);
        good = sendControlRecord(controllerHandle(), ReveVad::ControlCode::passthruRequest,
                                 ScsiRequestRecord::plainDirection(request.direction), record, request) &&
               ScsiRequestRecord::copyReply(record.scsiRequest, request);
    }
    profiling.logScsiCommand();
    return good;
}

std::uint32_t ConcretePassThruDevice::getMaxTransferLength()
{
    return 0;
}

bool ConcretePassThruDevice::rescan()
{
    return false;
}

const ConcretePassThruDevice::Address& ConcretePassThruDevice::getPassThruAddress() const
{
    return m_address;
}

void ConcretePassThruDevice::setPassThruAddress(const Address& address)
{
    m_address = address;
}

IMHandle ConcretePassThruDevice::controllerHandle() const
{
    return m_address[HANDLE_WORD];
}
