#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

#include <array>
#include <cstdint>

namespace Diagnostics {

// The per-drive children that the records of a logical drive give their drive maps and
// per-drive arrays, each naming its physical drive by association.

// The drives of the logical drive, data drives and spares, from its configuration reply: by
// drive index (the classic 32-bit maps ORed) and by device number (the 16-byte maps ORed).
// Both empty when the configuration was not read.
struct LogicalDriveDriveSets {
    std::uint32_t classic = 0;
    std::array<std::uint8_t, 16> big{};

    bool holdsIndex(std::uint32_t index) const { return index < 32 && (classic >> index & 1U) != 0; }
    bool holdsDevice(std::uint32_t number) const { return number < 128 && (big[number / 8] >> (number % 8) & 1U) != 0; }
};

// Bit `bit` of a bit map held in `bytes` (bit 0 of byte 0 first); false past its end.
bool bitSet(const std::uint8_t* bytes, std::uint32_t byteCount, std::uint32_t bit);

// ATTR_NAME_BIT_POSITION for a set bit of a drive map: the position (16 bits) and the drive.
DumpRecord makeDriveFlagEntry(std::uint16_t position, const AttributeMap& association);

// Below the member: one drive flag entry per set bit of a classic 32-bit map, the drive found
// from its drive index on the logical drive's controller.
void attachClassicDriveMap(const DumpRecord& structure, const char* member, std::uint32_t map,
                           const Common::shared_ptr<Core::Device>& drive);

// Below the member: one drive flag entry per set bit of a map of `byteCount` bytes, the
// position being the device number.
void attachDeviceNumberMap(const DumpRecord& structure, const char* member, const std::uint8_t* bytes,
                           std::uint32_t byteCount);

// ATTR_NAME_INDEX for element `index` of a per-drive array: the drive and, for an error
// counter that is not zero, the warning severity.
void attachDriveIndexEntry(const DumpRecord& structure, const char* member, std::uint16_t index,
                           const AttributeMap& association, bool warning);

} // namespace Diagnostics
