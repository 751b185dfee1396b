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
    if (record.dwBlocksOnVolume != 0)
        return record.dwBlocksOnVolume;
    return static_cast<std::uint64_t>(geometry.wMaxCylinders) * geometry.bMaxHeads * geometry.bSectorsPerTrack;
}

} // namespace Simulator
