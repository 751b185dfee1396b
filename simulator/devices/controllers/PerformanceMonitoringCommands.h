#pragma once

#include <optional>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// A controller's performance monitoring, kept in the machine file's `performanceMonitoring`:
// - Start (0xA7) and Stop (0xA9), no data: switch `enabled`; starting a controller that
//   monitors, or stopping one that does not, is an illegal request (sense 5/0x20 and 5/0x2C).
// - Sample (0xA8, read): a structure-version 110 sample of the controller's counters, one
//   record per logical drive and per physical drive up to the controller's limits, with the
//   record offsets in its header; address bit 0x100 resets the counters after the sample.
// A controller whose file has no `performanceMonitoring` does not take these commands.
// Answers nothing for any other command.
std::optional<CommandOutcome> answerPerformanceMonitoring(MachineStore& store, const ControllerPath& path,
                                                          const LegacyCommand& command);

} // namespace Simulator
