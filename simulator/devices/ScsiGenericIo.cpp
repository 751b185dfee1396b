#include "simulator/devices/ScsiGenericIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "simulator/faults/FaultInjection.h"

namespace Simulator {

namespace {

constexpr unsigned char DRIVER_SENSE = 0x08;

} // namespace

int answerScsiGeneric(sg_io_hdr& header, const std::function<std::optional<FaultDescription>(std::uint8_t)>& faultOf,
                      const std::function<CommandOutcome(const ScsiCommand&)>& run)
{
    if (header.interface_id != 'S')
        return -ENOSYS;
    if (header.cmd_len == 0 || header.cmd_len > 16 || header.cmdp == nullptr)
        return -EINVAL;
    const ScsiCommand command{header.cmdp, header.cmd_len, static_cast<std::uint8_t*>(header.dxferp),
                              header.dxfer_direction == SG_DXFER_NONE ? 0 : header.dxfer_len,
                              header.dxfer_direction == SG_DXFER_TO_DEV};
    const std::optional<FaultDescription> fault = faultOf(header.cmdp[0]);
    CommandOutcome outcome;
    if (fault && fault->kind == "timeout") {
        applyFault(*fault, outcome, command.data);
        return -ETIMEDOUT;
    }
    // A host adapter that fails the command delivers nothing and reports its own status.
    const bool hostFailure = fault && fault->kind == "host";
    if (!hostFailure)
        outcome = run(command);
    if (fault)
        applyFault(*fault, outcome, command.data);
    header.status = outcome.scsiStatus;
    header.masked_status = static_cast<unsigned char>(outcome.scsiStatus >> 1 & 0x7F);
    header.host_status = static_cast<unsigned short>(hostFailure ? fault->hostStatus : 0);
    header.driver_status = outcome.sense.empty() ? 0 : DRIVER_SENSE;
    header.sb_len_wr = static_cast<unsigned char>(std::min<std::size_t>(outcome.sense.size(), header.mx_sb_len));
    if (header.sbp != nullptr)
        std::memcpy(header.sbp, outcome.sense.data(), header.sb_len_wr);
    header.resid = static_cast<int>(command.length - outcome.transferred);
    header.duration = 0;
    header.info = outcome.scsiStatus != 0 || hostFailure ? SG_INFO_CHECK : 0;
    return 0;
}

} // namespace Simulator
