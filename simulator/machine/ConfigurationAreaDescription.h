#pragma once

#include <cstdint>
#include <string>

// The configuration-data area that a controller keeps in a reserved run of blocks on each of
// its drives: where it lies, the format signature it starts with and the configuration text
// its copies hold. A drive's own copy may hold another text (DriveConditions).
namespace Simulator {

// Where a copy keeps its configuration text: after the 16 bytes of the drive byte and the
// signature, and before the copy's closing 16-bit sum.
inline constexpr unsigned CONFIGURATION_TEXT_OFFSET = 16;
inline constexpr unsigned CONFIGURATION_SUM_BYTES = 2;
// The longest area the machine file gives, in 512-byte blocks.
inline constexpr unsigned LARGEST_CONFIGURATION_AREA_BLOCKS = 65535;

struct ConfigurationAreaDescription {
    bool present = false;
    std::uint32_t firstBlock = 0;
    unsigned blocks = 0;
    std::string signature = "NADR_RIS"; // "NADR_RIS", "PELMOR" or "TRIVANE"
    std::string contents;
    bool operator==(const ConfigurationAreaDescription&) const = default;
};

} // namespace Simulator
