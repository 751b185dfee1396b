#pragma once

#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// Explains the members of the controller's identify dump: for every set bit of the drive
// maps (32-bit, 128-bit and, on a controller of more than 128 physical drives, the extended
// maps that the reply locates through its offset words) a bit entry naming the physical
// drive. Only the bytes the controller delivered are read: an extended map that does not lie
// wholly inside them is left out.
void annotateIdentify(const DumpRecord& dump, std::span<const std::uint8_t> reply, Core::Device& controller);

} // namespace Diagnostics
