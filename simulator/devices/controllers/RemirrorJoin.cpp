#include "simulator/devices/controllers/RemirrorJoin.h"

#include <algorithm>
#include <cstdint>

namespace Simulator {

namespace {

constexpr const char* STRIPED = "0";
constexpr std::uint64_t BLOCK_BYTES = 512;

// The copy is configured by the logical drive's geometry, so it may lack the part cylinder at
// the end of the logical drive; it must hold every whole cylinder.
bool holdsTheLogicalDrive(const LogicalDriveDescription& target, const LogicalDriveDescription& copy, const DRIVE_PARAM_TABLE& geometry)
{
    const std::uint64_t cylinderBytes = std::uint64_t{geometry.bMaxHeads} * geometry.bSectorsPerTrack * BLOCK_BYTES;
    return copy.sizeBytes <= target.sizeBytes && target.sizeBytes - copy.sizeBytes < std::max<std::uint64_t>(cylinderBytes, 1);
}

} // namespace

bool isRemirrorPair(const ArrayDescription& targetArray, const LogicalDriveDescription& target, const ArrayDescription& otherArray,
                    const LogicalDriveDescription& other, const LOGICAL_DRIVE_CONFIG& record)
{
    return record.dwOtherVolumeSignature == 0 && &targetArray != &otherArray && target.raid == STRIPED && other.raid == STRIPED &&
           !target.roles.splitMirror && !other.roles.splitMirror && holdsTheLogicalDrive(target, other, record.logicalDriveParamTable) &&
           targetArray.logicalDrives.size() == 1 && otherArray.logicalDrives.size() == 1 &&
           targetArray.drives.size() == otherArray.drives.size();
}

} // namespace Simulator
