#pragma once

#include <cstdint>
#include <optional>

// The settings of a logical drive's configuration record that the controller keeps as it was
// told them and reports back unchanged: the management software's marks, its version stamp
// and the options of the drive's creation. The layout of the drive on its array is kept
// elsewhere (raid, size, stripe size, placement).
namespace Simulator {

struct VolumeRecordDescription {
    // The volume signature; none: one the controller makes from the logical drive's number.
    std::optional<std::uint32_t> signature;
    unsigned cpcPort = 0;
    unsigned surfaceAnalysisControl = 0;
    unsigned moreUnitFlags = 0;            // bit 0: roaming spare rebuild; bit 3: accelerated I/O path
    unsigned fastParityInitialization = 0;
    unsigned parityDistributionMode = 0;
    unsigned parityShiftFactor = 0;
    unsigned biosDisableFlag = 0;          // bit 1: hidden from the host
    unsigned logicalDriveProperty = 0;     // bit 2: cache volume
    unsigned configModMajor = 0;
    unsigned configModMinor = 0;
    unsigned driveTypeMixFlag = 0;
    // The sectors per track of the drive's geometry; 0: the controller's default.
    unsigned sectorsPerTrack = 0;
    bool operator==(const VolumeRecordDescription&) const = default;
};

} // namespace Simulator
