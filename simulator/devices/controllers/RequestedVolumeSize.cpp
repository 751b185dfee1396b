#include "simulator/devices/controllers/RequestedVolumeSize.h"

namespace Simulator {

namespace {

// Cylinders of a geometry that stands for a size kept in the 64-bit field.
constexpr std::uint16_t LARGE_GEOMETRY_CYLINDERS = 0xFFFF;

} // namespace

std::uint64_t requestedBlocks(const LOGICAL_DRIVE_CONFIG& record)
{
    const DRIVE_PARAM_TABLE& geometry = record.logicalDriveParamTable;
    if (geometry.wMaxCylinders == LARGE_GEOMETRY_CYLINDERS)
        return record.qwBigBlocksInLogicalDrive;
    const std::uint64_t cylinder = std::uint64_t{geometry.bMaxHeads} * geometry.bSectorsPerTrack;
    const std::uint64_t ofGeometry = geometry.wMaxCylinders * cylinder;
    // A record read back names its blocks, a part cylinder included; once its geometry asks
    // for other whole cylinders (a logical drive made larger or smaller), the geometry wins.
    if (record.dwBlocksOnVolume != 0 && cylinder != 0 && record.dwBlocksOnVolume / cylinder == geometry.wMaxCylinders)
        return record.dwBlocksOnVolume;
    return ofGeometry;
}

} // namespace Simulator
