#pragma once

#include <cstdint>

#include "core/AttributeSource.h"

namespace Operations {

// Publishes a solid-state drive's wear: its power-on hours, the part of its endurance used
// (in percent) and, when both are above 0, the estimate of the days left until it wears out
// with its two warnings. Drives and controllers that report wear show it alike.
void publishWearFigures(Core::AttributeSource& drive, std::uint32_t powerOnHours, double percentUsed);

} // namespace Operations
