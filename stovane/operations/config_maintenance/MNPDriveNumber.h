#pragma once

#include <cstdint>

#include "schema/PhysicalDrive.h"

namespace Operations {

// The number by which the monitoring-statistics commands address a physical drive: its
// device number on a controller with the SAS features (the owning controller of the drive's
// parent), its device number + 128 (16-bit) on any other.
std::uint16_t mnpDriveNumber(const Schema::PhysicalDrive& drive);

} // namespace Operations
