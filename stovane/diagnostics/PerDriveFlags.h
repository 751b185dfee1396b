#pragma once

#include "core/Device.h"
#include "diagnostics/DumpDecorations.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// A structure's flag byte per physical drive in two places: the legacy array of 256 bytes, a
// member of the dictionary, and, on a controller of more than 128 physical drives, an extended
// array of one byte per device number at the offset that a 16-bit field of the reply holds.
struct PerDriveFlagArray {
    const char* legacyMember;
    std::uint32_t legacyOffset;
    std::uint32_t offsetField;
    const char* extendedMember;
    std::span<const FlagBit> bits;
};

// The device number of legacy element 0: 0 on a controller with the SAS features or the small
// drive maps, 128 on the others (whose first 128 legacy elements stand for no drive).
std::uint16_t deviceNumberBase(const Common::shared_ptr<Core::Device>& owningController);

// Publishes an index entry (with the drive's association and its set bits) for every non-zero
// byte of the legacy array and, when the controller has more than 128 drives, the extended
// array as an explicit "BYTE []" member with its own index entries. Only the `delivered`
// bytes of the reply are read: an extended array that reaches past them is cut there, one that
// starts past them is left out.
void publishPerDriveFlags(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                          std::uint16_t maximumDrives, std::uint16_t base, const PerDriveFlagArray& array);

} // namespace Diagnostics
