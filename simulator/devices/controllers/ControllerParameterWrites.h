#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The writes of a controller's general settings, as the controller keeps them in the machine.
namespace Simulator {

inline constexpr std::uint8_t SET_CONTROLLER_PARAMETERS = 0x63;
inline constexpr std::uint8_t SET_MNP_DELAY = 0x62;
inline constexpr std::uint8_t SET_SURFACE_ANALYSIS = 0x60;

// Set Controller Parameters (0x63): the rebuild and expand priorities (0 low, 1 to 117
// medium, 118 and above high), the power-on prompt time-out and the drives' write cache
// (bDriveConfigurationFlags bit 0; it stays off on a controller without logical drives,
// whose configuration holds it) become the controller's, and so do the boot volumes the
// record names (applyBootVolumes), the spare activation mode (applySpareActivation) and the
// storage system's name and host-bus-adapter mode (applyBoxNameAndHbaMode). A
// controller that reports the tuning options also takes the queue depth, elevator sort and the
// switches of the configuration and drive flags; one without keeps nothing of them. Refused,
// the machine unchanged: a record shorter than the controller parameters, a queue depth other
// than 2, 4, 8, 16, 32 or automatic (0xFFFF, or 0), a boot volume identifier that names none of
// its logical drives, a predictive spare activation on a controller without it, a refused name
// or host-bus-adapter mode.
CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// Set MNP Delay (0x62): the delay in minutes. Refused, the machine unchanged: a record shorter
// than 512 bytes, a delay above 1440, a controller without tuning.
CommandOutcome setMNPDelay(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// Set Surface Analysis (0x60): with address 1 the whole surface status, whose wSurfaceDelay is
// kept; with address 0 the surface delay record, whose wDelay is kept. The delay is in tenths
// of a second: 1 is the aggressive mode, any other value the idle delay in whole seconds (the
// machine keeps no tenths). Refused, the machine unchanged: a record shorter than its layout,
// another address.
CommandOutcome setSurfaceAnalysis(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// A cache record whose read and write sizes (of the total, in the record's scaled units)
// changed: the split they make becomes the cache's percentages, rounded to whole percent; no
// read size is no read cache.
void takeCacheSizes(CacheDescription& cache, std::uint16_t read, std::uint16_t write, std::uint16_t total);

} // namespace Simulator
