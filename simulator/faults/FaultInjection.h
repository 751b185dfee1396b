#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/machine/MachineDescription.h"
#include "simulator/faults/CommandRecords.h"

namespace Simulator {

// The command a fault may match: a legacy controller opcode or a SCSI operation code, and the
// tape drive of the controller it goes to, if any (by its place in the controller's list).
struct CommandIdentity {
    std::optional<unsigned> controllerCommand;
    std::optional<unsigned> scsiCommand;
    std::optional<unsigned> tape;
};

// Notes the command in the machine's command record, when it has one: one line of the unit the
// command went to (a controller's index, or an adapter's device by the name a fault gives it)
// and the command as a fault names it.
void noteInCommandRecord(const Machine& machine, const std::string& unit, const CommandIdentity& command);

// The first fault of the machine that the command of that controller meets, if any (a fault that
// names a tape drive meets only the commands that go to it): a copy,
// since a write the command makes may replace the machine it was found in. A machine with a
// command record notes the command there first.
std::optional<FaultDescription> faultFor(const Machine& machine, unsigned controller, const CommandIdentity& command);

// Makes the outcome and the data the fault says: a given status and sense data with no
// data moved, a reply cut short (an underrun), or a garbled reply. A time-out answers true
// (the command then never completes) and is slept out on the simulation clock once the host
// has let go of its lock (deferSleep), or, on the machine's clock, only moves that clock on;
// a time-out with a record notes its seconds there.
bool applyFault(const FaultDescription& fault, CommandOutcome& outcome, std::uint8_t* data);

// The folder of the machine file, in which the records that time-outs and the machine name lie.
void setFaultRecordFolder(const std::string& folder);

} // namespace Simulator
