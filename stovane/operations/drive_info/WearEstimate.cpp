/*
 * Publishes a drive's power-on hours and used endurance, then projects the days left from the
 * average wear so far. The projection assumes that the drive goes on wearing at the same rate per
 * powered-on hour, 24 hours a day. The first two figures are published even when no estimate can
 * be made.
 */
#include "operations/drive_info/WearEstimate.h"

#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ProgressFigures.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

constexpr double WHOLE = 100.0;
constexpr double HOURS_PER_DAY = 24.0;
constexpr double WARNING_DAYS = 56.0;
constexpr double FIVE_PERCENT_LEFT = 95.0;
constexpr double TWO_PERCENT_LEFT = 98.0;

// The higher limit is tested first; otherwise 98.5 percent used would get the five percent
// warning.
const char* utilizationWarning(double used)
{
    if (used >= TWO_PERCENT_LEFT)
        return Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
    if (used >= FIVE_PERCENT_LEFT)
        return Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    return Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
}

void publishEstimate(Core::AttributeSource& drive, std::uint32_t hours, double used)
{
    // Both values are divisors below. Earlier estimate attributes are not cleared here.
    if (used <= 0.0 || hours == 0)
        return;
    // A drive may report more than 100 percent used; it then has 0 days left and gets both
    // warnings.
    const double left = used <= WHOLE ? WHOLE - used : 0.0;
    if (used > WHOLE)
        used = WHOLE;
    // With 50 percent used in 1200 hours the drive wears 1 percent a day, so 50 days are left.
    const double days = left / ((used / hours) * HOURS_PER_DAY);
    Publish::decimal(drive, Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, static_cast<std::uint32_t>(days));
    // Compares the unrounded days: 56.5 is published as 56 but does not raise the warning, while
    // exactly 56 does.
    Publish::flag(drive, Names::FLAG_EXINFO_HAS_56DAY_WARNING, !(days > WARNING_DAYS));
    Publish::text(drive, Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, utilizationWarning(used));
}

} // namespace

void publishWearFigures(Core::AttributeSource& drive, std::uint32_t powerOnHours, double percentUsed)
{
    Publish::decimal(drive, Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, powerOnHours);
    Publish::text(drive, Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, percentText(percentUsed));
    publishEstimate(drive, powerOnHours, percentUsed);
}

} // namespace Operations
