#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"

// The monitoring-and-performance statistics of one drive on an emulated controller: Sense
// (0xA0 from the controller), Set (0xF3) and Reset (0xA0 to the controller). A command names
// the drive in the top byte of its address and the unit's high byte (the older family's
// number + 128), the statistics set in the next byte (0 since the factory, 1 since the last
// reset) and what is done in the byte after it. The factory set is the drive's `counters`,
// the other its `countersSinceReset` (the same counters while never reset).
namespace Simulator {

CommandOutcome senseMNPStatistics(const ControllerDescription& controller, const LegacyCommand& command);
// Set (action 8) takes the predictive-failure count of the payload into the named set.
CommandOutcome setMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Reset erases both sets (action 0x10), or zeroes the set since the last reset (action 0x84,
// whose data must start with an 80-character guard text and a zero byte).
CommandOutcome resetMNPStatistics(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
