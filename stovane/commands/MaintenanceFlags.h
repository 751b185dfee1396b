#pragma once

#include "commands/DriveMap.h"

#include <cstdint>
#include <optional>
#include <vector>

// The per-drive flag bytes of a maintenance payload (Sense and Set Maintenance), one byte per
// drive number, copied out of the payload. A controller of up to 128 drives keeps them in the
// legacy area at offset 8 (256 bytes); a larger one in the extended area whose offset the
// payload holds at 264. Reading and storing never leave the bytes received.
class MaintenanceFlags : public DriveMap {
public:
    static constexpr std::uint32_t LEGACY_AREA = 8;
    static constexpr std::uint32_t LEGACY_AREA_BYTES = 256;
    static constexpr std::uint32_t EXTENDED_OFFSET_FIELD = 264;
    static constexpr std::uint8_t EXTENDED_OFFSET_WIDTH = 2;

    // Bit 0 of a drive's byte: its locate LED blinks.
    static constexpr std::uint8_t BLINK = 0x01;

    // Where an extended area may start: past the payload's named fields.
    static constexpr std::uint32_t FIRST_EXTENDED_OFFSET = 276;

    // The view for a controller of `maxPhysicalDrives` drive numbers: that many entries, or the
    // whole legacy area when `wholeLegacyArea` is set and the controller keeps the legacy
    // area. Nothing when the flags are not inside the payload: an extended area whose offset
    // is 0, lies on the named fields or whose entries run past the payload's end.
    static std::optional<MaintenanceFlags> read(const std::vector<std::uint8_t>& payload, std::uint16_t maxPhysicalDrives,
                                                bool wholeLegacyArea);

    std::uint8_t flagsOf(std::uint32_t drive) const;
    // False for a drive beyond the view.
    bool setFlags(std::uint32_t drive, std::uint8_t flags);
    void clearAll();

    // Writes the entries back into the payload: the extended layout into the extended area,
    // with the legacy area cleared; the legacy layout into the legacy area and, when the
    // payload also has an extended area that holds them, there too.
    void writeBack(std::vector<std::uint8_t>& payload) const;

private:
    MaintenanceFlags() = default;
    bool isExtended() const { return getLocationFieldWidth() != 0; }
};
