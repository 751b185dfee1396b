#include "libtrsimgr/VTDRIVERS/ScsiGenericIo.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>

#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/ScsiGenericHeader.h"
#include "platform/Host.h"

namespace {

constexpr std::uint8_t ataPassThrough12 = 0xA1;
constexpr std::uint8_t ataPassThrough16 = 0x85;
constexpr std::uint8_t descriptorSense = 0x72;
constexpr std::uint8_t descriptorSenseDeferred = 0x73;
constexpr std::uint8_t fixedSense = 0x70;
constexpr std::uint8_t fixedSenseDeferred = 0x71;
constexpr std::uint8_t ataStatusReturn = 9;
constexpr std::uint8_t ataStatusReturnLength = 0x0C;
constexpr std::size_t descriptorStatusByte = 21;
constexpr std::size_t fixedStatusByte = 4;
// A fixed-format sense carries the ATA registers only under this additional sense code and
// qualifier (ATA PASS-THROUGH INFORMATION AVAILABLE).
constexpr std::size_t fixedCodeByte = 12;
constexpr std::size_t fixedQualifierByte = 13;
constexpr std::uint8_t ataInformationCode = 0x00;
constexpr std::uint8_t ataInformationQualifier = 0x1D;
constexpr std::uint8_t ataErrorBit = 0x01;
constexpr std::size_t senseLimit = 32;

// Whether the sense bytes of a failed ATA PASS-THROUGH carry the ATA registers and report no
// ATA error; any other sense (ILLEGAL REQUEST from a device that knows no ATA) is a failure.
bool ataCommandSucceeded(const std::uint8_t* cdb, const std::uint8_t* sense, std::size_t length)
{
    if (cdb[0] != ataPassThrough12 && cdb[0] != ataPassThrough16)
        return false;
    const std::optional<std::uint8_t> status = ataStatusIn(sense, length);
    return status && (*status & ataErrorBit) == 0;
}

// The bytes the transfer moved: the length asked less the residual count the kernel reports.
std::uint32_t transferredLength(const sg_io_hdr_t& header)
{
    const auto residual = static_cast<std::uint32_t>(std::max(header.resid, 0));
    return header.dxfer_len - std::min(residual, header.dxfer_len);
}

// The result of a node that could not be opened, or whose call failed, with the error: a node
// without its device behind it (gone, or never there) is a vanished object.
std::uint32_t failedNodeResult(int error)
{
    if (error == ENXIO || error == ENODEV || error == ENOENT)
        return ReveVad::Result::objectVanished;
    return Hardware::TimedOutCommands::failedCallResult(error);
}

std::uint32_t send(const std::string& node, std::uint32_t direction, ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(node.c_str(), O_RDWR);
    if (fd < 0)
        return failedNodeResult(errno);
    sg_io_hdr_t header = OperatingSystem::scsiGenericHeader(direction, request);
    const int result = host.ioctl(fd, SG_IO, &header);
    const int failure = errno;
    host.close(fd);
    if (result != 0)
        return failedNodeResult(failure);
    request.scsiStatus = header.status;
    request.commandStatus = 0;
    request.dataLength = transferredLength(header);
    if (header.masked_status == 0 && header.host_status == 0 && header.driver_status == 0)
        return ReveVad::Result::success;
    const std::size_t examined = request.senseBuffer == nullptr
                                     ? 0
                                     : std::min<std::size_t>({request.senseLength, senseLimit, header.sb_len_wr});
    return ataCommandSucceeded(request.cdb, request.senseBuffer, examined) ? ReveVad::Result::success
                                                                           : ReveVad::Result::commandFailed;
}

} // namespace

std::optional<std::uint8_t> ataStatusIn(const std::uint8_t* sense, std::size_t length)
{
    if (sense == nullptr || length == 0)
        return std::nullopt;
    const std::uint8_t response = sense[0] & 0x7F;
    if ((response == descriptorSense || response == descriptorSenseDeferred) && length > descriptorStatusByte &&
        sense[7] != 0 && sense[8] == ataStatusReturn && sense[9] == ataStatusReturnLength)
        return sense[descriptorStatusByte];
    if ((response == fixedSense || response == fixedSenseDeferred) && length > fixedQualifierByte &&
        sense[fixedCodeByte] == ataInformationCode && sense[fixedQualifierByte] == ataInformationQualifier)
        return sense[fixedStatusByte];
    return std::nullopt;
}

std::uint32_t sendCmdIoctl(const std::string& node, ReveVad::ScsiRequestStruct* scsi)
{
    if (scsi == nullptr || scsi->request == nullptr || scsi->request->cdb == nullptr)
        return ReveVad::Result::commandFailed;
    ReveVad::REVEVAD_SCSI_REQUEST& request = *scsi->request;
    return Hardware::TimedOutCommands::sendUnlessTimedOut(Hardware::TimedOutCommands::nodeUnit(node), request, [&] {
        return send(node, scsi->direction, request);
    });
}
