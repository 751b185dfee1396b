#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The position of a drive in its controller's list (its drive number), by location text.
std::optional<unsigned> driveNumberAt(const ControllerDescription& controller, const std::string& location);
// Blocks of its smallest drive, which every drive of the array offers.
std::uint64_t smallestDriveBlocks(const ControllerDescription& controller, const std::vector<std::string>& drives);
// The parity groups a logical drive is striped over: 1 for the levels without parity groups.
unsigned parityGroupsOf(const LogicalDriveDescription& drive);
// Blocks that a logical drive takes on each drive of its array, in whole strips.
std::uint64_t blocksPerDrive(const LogicalDriveDescription& drive, unsigned driveCount);
// Blocks that the array's logical drives take on each of its drives: the end of the last
// one's data.
std::uint64_t blocksUsedPerDrive(const ArrayDescription& array);
// Where a logical drive's data starts on the drives of its array: its own data offset where it
// has one, else right after the logical drive before it.
std::uint64_t dataOffsetOf(const ArrayDescription& array, const LogicalDriveDescription& drive);

// Where a logical drive's first partition begins; the others follow it without gaps.
inline constexpr std::uint64_t firstPartitionBlock = 2048;

// Reports the first inconsistency of the hardware: two drives in one bay, a drive of an
// array or a spare that does not exist, a data drive in two arrays or also a spare (a spare
// may serve several arrays), a RAID level or parity-group count on the
// wrong number of drives, logical drives larger than their array, two logical drives with
// one number, partitions beyond their logical drive, a drive outside its enclosure, two
// controllers with one serial number or in one slot, more drives or logical drives than the
// controller's model holds, a fault for a controller that is not there.
void checkConsistency(const Machine& machine, ReadProblem& problem);
// As checkConsistency, for a machine changed from a consistent one: the controllers equal to
// their counterparts in `before` are taken as they are, the rest is checked in full.
void checkChangedConsistency(const Machine& before, const Machine& machine, ReadProblem& problem);
// As checkChangedConsistency, for a change of the host controller at `index` alone (its
// remote controllers with it): `changed` takes its place in the consistent `machine`.
void checkChangedControllerConsistency(const Machine& machine, std::size_t index, const ControllerDescription& changed,
                                       ReadProblem& problem);
// The same checks of one controller's own hardware, as a change to it must keep them.
void checkControllerConsistency(const ControllerDescription& controller, ReadProblem& problem);

} // namespace Simulator
