#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"

// The monitoring-and-performance statistics of one drive on an emulated controller: Sense
// (read), Set and Reset (written, on Sense's opcode). A command names
// the drive in the top byte of its address and the unit's high byte (the older family's
// number + 128), the statistics set in the next byte (0 since the factory, 1 since the last
// reset) and what is done in the byte after it. The factory set is the drive's `counters`,
// the other its `countersSinceReset` (the same counters while never reset).
namespace Simulator {

inline constexpr std::uint8_t SENSE_MNP_STATISTICS_OPCODE = 0xA0;
inline constexpr std::uint8_t RESET_MNP_STATISTICS_OPCODE = 0xA0;
inline constexpr std::uint8_t SET_MNP_STATISTICS_OPCODE = 0xF3;

CommandOutcome senseMNPStatistics(const ControllerDescription& controller, const LegacyCommand& command);
// Set (action 8) takes the predictive-failure count of the payload into the named set.
CommandOutcome setMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Reset erases both sets (action 0x10), or zeroes the set since the last reset (action 0x84,
// whose data must start with an 80-character guard text and a zero byte).
CommandOutcome resetMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
