#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/devices/ScsiTarget.h"

namespace Simulator {

// The emulated array controller of the machine's controller at `index`. Legacy commands
// (CDB 0x26 or 0x27 to the controller's own LUN, or to the LUN of a remote controller behind
// it) answer from the machine, and the configuration writes among them change it; SCSI
// commands reach the controller, its remote controllers, their logical drives (those of a
// SAS-family remote controller also as the host's external logical drives), their physical
// drives and the controller's tape drives by LUN address. A timed-out command sets
// `timedOut` and answers nothing.
class ArrayControllerEmulator {
public:
    ArrayControllerEmulator(MachineStore& store, unsigned index);

    CommandOutcome execute(const ControllerRequest& request, bool& timedOut);

private:
    CommandOutcome legacy(const ControllerRequest& request, const ControllerPath& path);

    MachineStore& m_store;
    unsigned m_index;
};

// The legacy command set on one controller: the reply of a command that reads, the change
// of one that writes. `unit` is the 16-bit unit field, `address` the command address.
struct LegacyCommand {
    std::uint8_t opcode;
    bool toController;
    std::uint32_t unit;
    std::uint32_t address;
    std::uint32_t transferLength;
    std::uint8_t* data;
    std::uint32_t length;
};

// What a logical drive shows of itself to SCSI commands, through the controller or as a
// disk of the operating system: the same identifier either way.
ScsiIdentity logicalDriveIdentity(const ControllerDescription& controller, const LogicalDriveDescription& drive);

CommandOutcome runLegacyCommand(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// The SAS address of a SAS-family controller's port by its place: the machine file's address
// counted on, else one derived from the serial number.
std::uint64_t portSasAddress(const ControllerDescription& controller, unsigned place);

} // namespace Simulator
