#include "libtrsimgr/LINUXOS/ScsiGenericHeader.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace OperatingSystem {

namespace {

constexpr unsigned millisecondsPerSecond = 1000;

int transferDirection(std::uint32_t direction)
{
    if (direction == ReveVad::Direction::fromDevice)
        return SG_DXFER_FROM_DEV;
    return direction == ReveVad::Direction::toDevice ? SG_DXFER_TO_DEV : SG_DXFER_NONE;
}

} // namespace

sg_io_hdr_t scsiGenericHeader(std::uint32_t direction, const ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    sg_io_hdr_t header{};
    header.interface_id = 'S';
    header.dxfer_direction = transferDirection(direction);
    header.cmd_len = static_cast<unsigned char>(request.cdbLength);
    header.cmdp = request.cdb;
    header.mx_sb_len = static_cast<unsigned char>(request.senseLength);
    header.sbp = request.senseBuffer;
    header.dxfer_len = request.dataLength;
    header.dxferp = request.dataBuffer;
    header.timeout = request.timeoutSeconds * millisecondsPerSecond;
    return header;
}

} // namespace OperatingSystem
