#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"

// Logical-drive configuration records as a controller returns them, for the tests of the
// record's check and of the reads that apply it.
namespace TestSupport {

inline std::vector<std::uint8_t> bytesOf(const LOGICAL_DRIVE_CONFIG& record)
{
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// A RAID 5 of drives 0, 1 and 2 with drive 3 as its spare, its maps where a controller of up
// to 128 drives keeps them.
inline LOGICAL_DRIVE_CONFIG threeDrives()
{
    LOGICAL_DRIVE_CONFIG record{};
    record.wAssignedDrives = 3;
    record.wPhysicalDrives = 3;
    record.pbBigDriveAssignmentMap[0] = 0x07;
    record.pbBigSpareAssignmentMap[0] = 0x08;
    record.bConfigModMajorVer = 13;
    return record;
}

} // namespace TestSupport
