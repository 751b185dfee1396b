#pragma once

#include <optional>

#include "core/Device.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/SEP.h"

namespace Operations {

// For the enclosure models that report them, the firmware versions of the enclosure's
// subcomponents, read from the enclosure processor itself; what kept the versions of buffer
// 0xD0 from being read whole, or nothing. A processor that answers that it has no such buffer,
// and a failed read of the enclosure-services pages, only leave versions out.
std::optional<ReadFault> publishSubcomponentVersions(Schema::SEP& sep);

// The versions of the processor kept in the tree that the processor found again no longer has:
// a version read that gave nothing leaves none of an earlier read standing.
void dropVersionsMissingFrom(Core::Device& kept, const Core::Device& found);

}  // namespace Operations
