#pragma once

#include <cstdint>

#include "operations/topology/ReplyView.h"

namespace Operations {

// How many logical and physical drives a controller addresses: what its Identify Controller
// reply gives, with the defaults where it gives 0. The defaults also serve a controller that
// is probed before it is identified.
struct DriveLimits {
    std::uint16_t logical = 32;
    std::uint16_t physical = 128;
};
inline constexpr DriveLimits DEFAULT_DRIVE_LIMITS{};
DriveLimits driveLimitsOf(const ReplyView& identify);

}  // namespace Operations
