#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/machine/MachineDescription.h"

// The enclosure-services pages that an enclosure processor behind a SAS-family controller
// answers to RECEIVE DIAGNOSTIC RESULTS: the supported pages (0x00), the configuration page
// (0x01: its enclosure descriptor with the processor's firmware as product revision, then 22
// type descriptor headers) and the element descriptor page (0x07: per type an overall
// descriptor without text and one element descriptor per element, whose text is the element's
// version). The drive bays are elements without text; the machine file's `elementVersions`
// give the elements of the other types.
namespace Simulator {

// The answer to RECEIVE DIAGNOSTIC RESULTS; none for any other command.
std::optional<CommandOutcome> answerProcessorDiagnosticPage(const EnclosureDescription& enclosure, const ScsiCommand& command);

} // namespace Simulator
