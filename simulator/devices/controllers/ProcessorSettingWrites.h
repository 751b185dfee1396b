#pragma once

#include <optional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The maker's settings write to an enclosure processor behind a SAS-family controller
// (operation code 0x27, byte 6 0x10, no data): byte 2 is the configuration mode (0 to 7) it
// saves in its non-volatile memory, and mode 2 is zoning on, any other mode zoning off. The
// mode in force changes only at the processor's next start. A change is written back to the
// machine file; a refused write, or one that changes nothing, leaves the file as it is.
namespace Simulator {

// The answer of the controller's device `number` to the command when the device is an
// enclosure processor and the command its settings write; none otherwise.
std::optional<CommandOutcome> writeProcessorSetting(MachineStore& store, const ControllerPath& path, unsigned number,
                                                    const ScsiCommand& command);

} // namespace Simulator
