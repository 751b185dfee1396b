#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"

// Sense and Set Maintenance on an emulated controller: the blink duration, the elapsed
// count and one flag byte per drive (bit 0 the locate LED blinks, bits 1 and 2 the
// power-supply load tests), kept in the machine file's `maintenance` object. The flags lie in
// the payload's legacy area on the older family, where drive n is entry n + 128, and in its
// extended area on the SAS family's larger controllers, drive n at entry n.
namespace Simulator {

inline constexpr std::uint8_t SENSE_MAINTENANCE_OPCODE = 0x17;
inline constexpr std::uint8_t SET_MAINTENANCE_OPCODE = 0x16;

CommandOutcome senseMaintenance(const ControllerDescription& controller, const LegacyCommand& command);
// Takes the state of the payload; a payload shorter than its fixed part, or whose extended
// area is missing or runs past its end, is refused and changes nothing.
CommandOutcome setMaintenance(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
