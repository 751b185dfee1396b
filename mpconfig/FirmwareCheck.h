#pragma once

#include <cstdint>

namespace Kelvat {

// The channel board's check_firmware: sets the generation and accepts or refuses the
// firmware; 0 when accepted, -1 after printing why not.
int vyk_check_fwrevision();

// Firmware version word (major in the high byte, hundredths in the low byte) as a number.
float firmware_version_of(std::uint16_t versionWord);

} // namespace Kelvat
