#include "operations/topology/DriveLimits.h"

namespace Operations {

DriveLimits driveLimitsOf(const ReplyView& identify)
{
    constexpr std::size_t MAX_LOGICAL_DRIVES_OFFSET = 152;
    constexpr std::size_t MAX_PHYSICAL_DRIVES_OFFSET = 156;
    const std::uint16_t logical = identify.word(MAX_LOGICAL_DRIVES_OFFSET);
    const std::uint16_t physical = identify.word(MAX_PHYSICAL_DRIVES_OFFSET);
    return DriveLimits{logical != 0 ? logical : DEFAULT_DRIVE_LIMITS.logical,
                       physical != 0 ? physical : DEFAULT_DRIVE_LIMITS.physical};
}

}  // namespace Operations
