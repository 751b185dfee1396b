#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// The parts of a "SENSE_BUS_PARAMETERS" reply that lie where the reply itself says, published
// as explicit members after every other entry of the record. Only the `delivered` bytes of the
// reply are read.

// The enclosure's module block: pbModuleCount with the fan and power-supply counts, then
// pbFanModuleStatus and pbPowerSupplyModuleStatus with each module's state. Absent when its
// offset is 0, not below the reply's total length, or its 16 bytes lie outside the reply; a
// status array that reaches past the reply is cut there.
void publishEnclosureModules(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered);

// On a controller of more than 128 drives, bExtendedInstalledDriveMap and bExtendedBusMap with
// one entry per drive set; a map whose offset is 0 or that lies outside the reply is left out.
void publishExtendedBusMaps(const DumpRecord& structure, TOLKDevice& device, const std::uint8_t* reply,
                            std::uint32_t delivered);

} // namespace Diagnostics
