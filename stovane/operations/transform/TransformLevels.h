#pragma once

#include <algorithm>
#include <array>

#include "common/String.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

// The groups of RAID levels that the migration treats alike.
namespace Operations::Transform {

namespace LevelNames = Interface::StorageMod::LogicalDrive;

// Levels without parity: no parity distribution or shift, no safe-full-stripe limit.
inline constexpr std::array<const char*, 4> MIRROR_LEVELS{LevelNames::ATTR_VALUE_RAID_0, LevelNames::ATTR_VALUE_RAID_1,
                                                          LevelNames::ATTR_VALUE_RAID_10, LevelNames::ATTR_VALUE_RAID_1E};

inline bool isMirrorLevel(const Common::string& raid)
{
    return std::any_of(MIRROR_LEVELS.begin(), MIRROR_LEVELS.end(), [&](const char* level) { return raid == level; });
}

// Levels striped over parity groups that the caller chooses.
inline bool isParityGroupLevel(const Common::string& raid)
{
    return raid == LevelNames::ATTR_VALUE_RAID_50 || raid == LevelNames::ATTR_VALUE_RAID_60;
}

}  // namespace Operations::Transform
