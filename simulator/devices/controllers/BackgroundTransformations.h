#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

// How the emulated controller carries out a geometry change in the background: a change of
// a logical drive's configuration record (more or other drives, more size, another RAID level
// or strip, another place on the drives, a failed drive replaced) starts a transformation; the
// transformations of an array run one after another in the array's logical-drive order, each
// for a time that its blocks give, on the machine's clock, and the controller's background
// activity can be paused and resumed. Until a transformation has run its time the logical
// drive reports it as its status and progress; then the drive is at rest again.
namespace Simulator {

// What a logical drive shows of its transformation at a moment: "expanding" or "queued for
// expansion" for a change of geometry, "recovering" or "ready for recovery" for a rebuild,
// and the percent done of a running one.
struct TransformationView {
    std::string status;
    unsigned percent = 0;
};

// The moment a controller's background work stands at: the machine's clock, or the time its
// background activity was paused.
std::uint64_t backgroundClock(const ControllerDescription& controller);

// None when the drive carries no transformation or its transformation has run its time.
std::optional<TransformationView> transformationView(const ControllerDescription& controller, const ArrayDescription& array,
                                                     const LogicalDriveDescription& drive);

// Drops the transformations that have run their time, with the rebuilt drive they named.
void settleTransformations(ControllerDescription& controller);

// After the configuration record of logical drive `number` was taken: starts the
// transformation that the change from `before` (the array that held the drive, none for a new
// logical drive) asks for. False when the controller refuses the change: another
// transformation is under way on the array, or the change would keep a failed drive in it.
bool beginTransformation(ControllerDescription& controller, const std::optional<ArrayDescription>& before, unsigned number);

// Pause and Resume Background Activity, no data, either way.
inline constexpr std::uint8_t PAUSE_BACKGROUND_ACTIVITY_OPCODE = 0x98;
inline constexpr std::uint8_t RESUME_BACKGROUND_ACTIVITY_OPCODE = 0x99;
CommandOutcome backgroundActivity(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
