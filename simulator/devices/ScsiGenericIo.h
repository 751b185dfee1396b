#pragma once

#include <functional>
#include <optional>

#include <scsi/sg.h>

#include "simulator/machine/MachineDescription.h"
#include "simulator/devices/ScsiTarget.h"

namespace Simulator {

// One SG_IO request on a node: checks the header, runs the command (meeting the fault that
// `faultOf` gives for its operation code, if any) and fills the header's status fields as the
// kernel does: status and masked status, host and driver status (sense available), the sense
// bytes written, the residual count and the check-condition information bit. A fault of
// kind "host" runs nothing and answers its host status. 0, or the negated errno (a fault's
// time-out gives -ETIMEDOUT).
int answerScsiGeneric(sg_io_hdr& header, const std::function<std::optional<FaultDescription>(std::uint8_t)>& faultOf,
                      const std::function<CommandOutcome(const ScsiCommand&)>& run);

} // namespace Simulator
