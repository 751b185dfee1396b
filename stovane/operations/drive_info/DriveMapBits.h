#pragma once

#include <cstdint>
#include <vector>

#include "commands/DriveMap.h"

namespace Operations {

// The drive numbers set in a bit map, in ascending order.
inline std::vector<std::uint32_t> setDrivesOf(const DriveMap& map)
{
    std::vector<std::uint32_t> drives;
    for (std::uint32_t drive = 0; drive < map.getMaxDrives(); ++drive) {
        if (map.isDriveSet(drive))
            drives.push_back(drive);
    }
    return drives;
}

} // namespace Operations
