#pragma once

#include <cstdint>

// The PCI subsystem identifiers (subsystem vendor id in the upper 16 bits, subsystem device
// id in the lower 16 bits) of the six host bus adapter models that the program presents as
// host bus adapters: six consecutive device ids of one subsystem vendor. The simulated
// machine gives its host bus adapters these identifiers by default.
namespace SupportedHostAdapters {

inline constexpr std::uint32_t SUBSYSTEM_VENDOR = 0x1E5A;
inline constexpr std::uint32_t FIRST_SUBSYSTEM_DEVICE = 0x3230;
inline constexpr std::uint32_t MODEL_COUNT = 6;

inline constexpr std::uint32_t FIRST_SUBSYSTEM_ID = SUBSYSTEM_VENDOR << 16 | FIRST_SUBSYSTEM_DEVICE;
inline constexpr std::uint32_t LAST_SUBSYSTEM_ID = FIRST_SUBSYSTEM_ID + MODEL_COUNT - 1;

// One unsigned comparison: identifiers below the first wrap around to large differences.
constexpr bool isSupportedAdapter(std::uint32_t subsystemId)
{
    return subsystemId - FIRST_SUBSYSTEM_ID <= LAST_SUBSYSTEM_ID - FIRST_SUBSYSTEM_ID;
}

} // namespace SupportedHostAdapters
