#include "libtrsimgr/PELSKDRIVER/PelskScsiDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;
namespace Fibre = Kernel::Fibre;
using OperatingSystem::LogLine;

namespace {

void putBig32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

std::uint8_t directionOf(std::uint32_t code)
{
    if (code == Direction::fromDevice)
        return Fibre::DIRECTION_FROM_DEVICE;
    return code == Direction::toDevice ? Fibre::DIRECTION_TO_DEVICE : Fibre::DIRECTION_NONE;
}

// The library status as the request's result, with its log line.
std::uint32_t resultOf(std::uint32_t status)
{
    switch (status) {
    case Fibre::STATUS_OK:
        LogLine(__LINE__) << "HBA_STATUS_OK returned";
        return Result::success;
    case Fibre::STATUS_BUFFER_UNDERRUN:
        LogLine(__LINE__) << "kIMSErrBufferUnderrun returned";
        return Result::fibreBufferUnderrun;
    case Fibre::STATUS_BUFFER_OVERRUN:
        LogLine(__LINE__) << "kIMSErrBufferOverrun returned";
        return Result::fibreBufferOverrun;
    case Fibre::STATUS_TIMED_OUT:
        LogLine(__LINE__) << "kIMSErrDriver returned";
        return Result::timedOut;
    default:
        LogLine(__LINE__) << "kIMSErrDriver returned";
        return Result::commandFailed;
    }
}

} // namespace

PelskScsiDevice::PelskScsiDevice(Fibre::SendScsiCommandEntry send, const PelskDriver::HbaProperty* adapterPort,
                                 const Fibre::WorldWideName& target, std::uint32_t lunHigh, std::uint32_t lunLow)
    : m_send(send), m_adapterPort(adapterPort), m_target(target), m_lun{lunHigh, lunLow}
{
}

std::uint32_t PelskScsiDevice::funcControlObjInfo(std::uint32_t directionCode, REVEVAD_SCSI_REQUEST* request,
                                                  REVEVAD_SCSI_REQUEST*)
{
    if (request == nullptr || m_send == nullptr || m_adapterPort == nullptr)
        return Result::commandFailed;
    const std::uint8_t cdbLength = static_cast<std::uint8_t>(request->cdbLength);
    if (cdbLength > Fibre::CDB_AREA_SIZE || (cdbLength > 0 && request->cdb == nullptr))
        return Result::invalidRequest;
    return Hardware::TimedOutCommands::sendUnlessTimedOut(unitName(), *request,
                                                          [&] { return send(directionCode, *request); });
}

std::uint32_t PelskScsiDevice::send(std::uint32_t directionCode, REVEVAD_SCSI_REQUEST& request)
{
    const std::uint8_t cdbLength = static_cast<std::uint8_t>(request.cdbLength);
    Fibre::ScsiCommand command{};
    putBig32(command.lun, m_lun[0]);
    putBig32(command.lun + 4, m_lun[1]);
    command.direction = directionOf(directionCode);
    if (cdbLength > 0)
        std::memcpy(command.cdb, request.cdb, cdbLength);
    if (cdbLength < Fibre::CDB_AREA_SIZE) {
        command.cdb[Fibre::SHORT_CDB_MARKER_AT] = Fibre::SHORT_CDB_MARKER;
        command.cdb[Fibre::SHORT_CDB_LENGTH_AT] = cdbLength;
    }
    command.dataLength = request.dataLength;
    const std::uint32_t room = request.senseBuffer != nullptr
                                   ? std::min<std::uint32_t>(request.senseLength, Fibre::SENSE_SIZE)
                                   : 0;
    Fibre::ScsiStatus status{};
    status.senseLength = room;
    std::uint32_t transferred = request.dataLength;
    const std::uint32_t libraryStatus =
        m_send(m_adapterPort->handle, m_target, &command, request.dataBuffer, &transferred, &status);
    request.dataLength = std::min(request.dataLength, transferred);
    request.scsiStatus = status.scsiStatus;
    request.commandStatus = 0;
    LogLine(__LINE__) << Hardware::Commands::formatText("Passthru Cmd = 0x%02X\nIOCTL called = 0x%02X", command.cdb[0],
                                                        command.cdb[6]);
    if (libraryStatus == Fibre::STATUS_OK && room > 0)
        std::memcpy(request.senseBuffer, status.sense, std::min(status.senseLength, room));
    return resultOf(libraryStatus);
}

// The unit as the memory of timed-out commands knows it: the remote port's name and the LUN.
std::string PelskScsiDevice::unitName() const
{
    std::string name = "fibre ";
    char part[16];
    for (const std::uint8_t byte : m_target.bytes) {
        std::snprintf(part, sizeof part, "%02x", byte);
        name += part;
    }
    std::snprintf(part, sizeof part, " %08x", m_lun[0]);
    name += part;
    std::snprintf(part, sizeof part, "%08x", m_lun[1]);
    return name + part;
}

std::uint32_t PelskScsiDevice::funcGetObjInfo(std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*)
{
    return Result::success;
}
