#pragma once

#include <cstdint>

#include "platform/ProductCatalog.h"

// The PCI subsystem identifiers (subsystem vendor id in the upper 16 bits, subsystem device
// id in the lower 16 bits) of the six host bus adapter models that the program presents as
// host bus adapters, as the product catalogue shared with the simulated machine holds them.
namespace SupportedHostAdapters {

inline constexpr std::uint32_t FIRST_SUBSYSTEM_ID = ProductCatalog::firstHostBusAdapterSubsystemId;
inline constexpr std::uint32_t LAST_SUBSYSTEM_ID = ProductCatalog::lastHostBusAdapterSubsystemId;

// One unsigned comparison: identifiers below the first wrap around to large differences.
constexpr bool isSupportedAdapter(std::uint32_t subsystemId)
{
    return subsystemId - FIRST_SUBSYSTEM_ID <= LAST_SUBSYSTEM_ID - FIRST_SUBSYSTEM_ID;
}

} // namespace SupportedHostAdapters
