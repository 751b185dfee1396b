#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/machine/MachineDescription.h"

// What an enclosure processor behind a SAS-family controller answers of the SCSI commands
// sent to its device number: its subcomponent versions (buffer 0xD0 of READ BUFFER), its
// settings read (the maker's settings command, whose allocation length chooses the setting:
// 2 bytes zoning, 4 bytes the configuration modes) and its enclosure-services pages
// (ProcessorDiagnosticPages.h).
namespace Simulator {

// The firmware revision the processor reports: the file's, else the usual one.
std::string processorFirmware(const EnclosureDescription& enclosure);

// The answer to a command the processor knows; none for any other command.
std::optional<CommandOutcome> answerProcessor(const EnclosureDescription& enclosure, const ScsiCommand& command);

// The answer of the controller's device with that number when it is an enclosure processor;
// none when it is not one or does not know the command.
std::optional<CommandOutcome> answerProcessorDevice(const ControllerDescription& controller, unsigned number, const ScsiCommand& command);

} // namespace Simulator
