#pragma once

#include <cstdint>

namespace Operations {

// The state of one fan or power-supply module of an enclosure from its status byte: its low
// two bits are 0 OK, 1 degraded, 2 failed, 3 missing; the other bits do not matter.
const char* fanModuleStatusName(std::uint8_t status);
const char* powerSupplyModuleStatusName(std::uint8_t status);

} // namespace Operations
