#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// A controller's performance monitoring, kept in the machine file's `performanceMonitoring`.
// A controller whose file has none does not take these commands.
inline constexpr std::uint8_t START_MONITORING_OPCODE = 0xA7;
inline constexpr std::uint8_t SAMPLE_MONITORING_OPCODE = 0xA8;
inline constexpr std::uint8_t STOP_MONITORING_OPCODE = 0xA9;

// Start and Stop, no data: switch `enabled`; starting a controller that monitors, or stopping
// one that does not, is an illegal request (sense 5/0x20 and 5/0x2C).
CommandOutcome startMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome stopMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Sample (read): a structure-version 110 sample of the controller's counters, one record per
// logical drive and per physical drive up to the controller's limits, with the record offsets
// in its header; address bit 0x100 resets the counters after the sample.
CommandOutcome sampleMonitoring(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
