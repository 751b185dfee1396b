#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t PAUSE_BACKGROUND_ACTIVITY = 0x98;
inline constexpr std::uint8_t RESUME_BACKGROUND_ACTIVITY = 0x99;

// Pause (0x98) and Resume (0x99) Background Activity, commands without data: the
// controller's background work stops until the resume, across processes (the machine file's
// `backgroundActivityPaused`). A pause while paused and a resume while running are answered
// with good status and write nothing. Refused with data attached, the machine unchanged.
CommandOutcome setBackgroundActivity(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
