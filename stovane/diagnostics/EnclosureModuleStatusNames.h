#pragma once

#include <cstdint>

namespace Diagnostics {

// The status constant of a fan module or a power supply of a drive enclosure, chosen by the
// two low bits of its status byte (0 OK, 1 degraded, 2 failed, 3 missing); the other bits are
// ignored.
const char* fanModuleStatusName(std::uint8_t status);
const char* powerSupplyModuleStatusName(std::uint8_t status);

} // namespace Diagnostics
