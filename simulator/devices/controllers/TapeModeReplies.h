#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/MachineStore.h"

// A tape drive's disaster-recovery mode as the drive keeps it: its vendor mode page 0x3E, read
// with MODE SENSE (6) and set with MODE SELECT (6), and the inquiry data that show it (the
// maker's mark of a drive that has the mode, and the CD-ROM device type while it is on).
namespace Simulator {

// The peripheral device type the drive reports: a CD-ROM drive while the mode is on.
std::uint8_t tapePeripheralType(const TapeDriveDescription& tape);

// The start of the standard inquiry's second vendor-specific field: the maker's mark on a
// drive that has the mode, nothing on one that has none.
std::string tapeModeMark(const TapeDriveDescription& tape);

// MODE SENSE (6) and MODE SELECT (6) to tape drive `tape` of the controller on the path; none
// for any other command. A select that changes the mode is written back to the machine file;
// one the drive refuses, or one that changes nothing, leaves the file as it is.
std::optional<CommandOutcome> answerTapeMode(MachineStore& store, const ControllerPath& path, unsigned tape,
                                             const ScsiCommand& command);

} // namespace Simulator
