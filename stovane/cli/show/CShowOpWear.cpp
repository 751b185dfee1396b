/*
 * Prints the wear lines of a solid state drive and nothing for any other drive. showSSDWearStatus
 * goes through two gates, the interface type and then the support for wear information, before it
 * prints the readings and, after them, the warnings that apply. All values come from attributes of
 * the drive; the one figure worked out here is the remaining usage.
 */
#include "cli/show/CShowOp.h"

#include <cstdlib>

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "common/PrintfText.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using namespace DriveViewSupport;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

constexpr unsigned WEAR_LEVEL = 3;
// The indentation for lines handed whole to the printer, while printAttributeLine is given
// WEAR_LEVEL instead. Change the two together, or the lines of one block no longer line up.
constexpr const char WEAR_INDENT[] = "         ";
// Shared by the line for a real trip value and the line for a drive without wear information, so
// that both carry the same label.
constexpr const char TRIP_LABEL[] = "SSD Rerav Trip Wearout: ";
constexpr const char TRIP_MESSAGE[] =
    "SSD Status Message: SSD is approaching the maximum usage limit for writes (wear out) and should be "
    "replaced immediately";
constexpr const char DAYS_56_MESSAGE[] =
    "SSD Drive has less than an estimated 56 days of life remaining before wearout and should be replaced as "
    "soon as possible.";
constexpr const char PERCENT_2_MESSAGE[] = "SSD Drive has less than 2% life remaining before wearout.";
constexpr const char PERCENT_5_MESSAGE[] = "SSD Drive has less than 5% life remaining before wearout.";
constexpr const char LOG_FULL_MESSAGE[] =
    "The VantisSSD Wear Gauge log is full. Wear gauge parameters are not available.";
constexpr double FULL_USAGE = 100.0;

// The used percentage goes through single precision before it is taken from 100, as the
// drive reports it.
std::string remainingUsage(const DevicePtr& drive)
{
    // strtod gives 0 for text that does not start with a number.
    const float used =
        static_cast<float>(std::strtod(textOf(drive, Names::ATTR_NAME_EXINFO_SSD_UTILIZATION).c_str(), nullptr));
    // A reading of "12.5" gives 100 - 12.5 and is printed as "87.50". The result is not clamped,
    // so a reading above 100 comes out negative.
    return toStd(Common::printfText("%01.2f", FULL_USAGE - static_cast<double>(used)));
}

} // namespace

bool CShowOp::isSolidStateDrive(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD) ||
           hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
}

void CShowOp::showSSDWearStatus(DevicePtr drive)
{
    if (!isSolidStateDrive(drive)) {
        return;
    }
    // Without support this one line stands for the whole block: the return skips the readings and
    // the warnings.
    if (!hasValue(drive, Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE)) {
        // The inner parentheses build a string first, because two character arrays cannot be added
        // to each other.
        m_printer.printLine(WEAR_INDENT + (TRIP_LABEL + mappedText(Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED)));
        return;
    }
    // This line is computed instead of going through printAttributeLine, so the presence of the
    // attribute is checked here.
    if (hasAttribute(drive, Names::ATTR_NAME_EXINFO_SSD_UTILIZATION)) {
        m_printer.printLine(WEAR_INDENT + ("Usage remaining: " + remainingUsage(drive) + "%"));
    }
    printAttributeLine(drive, Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "Power On Hours: ", "\n", WEAR_LEVEL, 0);
    printAttributeLine(drive, Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT,
                       "Estimated Life Remaining based on workload to date: ", " days\n", WEAR_LEVEL, 0);
    printAttributeLine(drive, Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, TRIP_LABEL, "\n", WEAR_LEVEL, 0);
    // Each row is tested on its own and the messages appear in table order, so a drive can get
    // several of them. The 2 and 5 percent rows read the same attribute and differ in the value
    // they look for.
    const struct {
        const char* name;
        const char* value;
        const char* message;
    } warnings[] = {
        {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE,
         TRIP_MESSAGE},
        {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE, DAYS_56_MESSAGE},
        {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT,
         PERCENT_2_MESSAGE},
        {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT,
         PERCENT_5_MESSAGE},
        {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_TRUE, LOG_FULL_MESSAGE},
    };
    for (const auto& warning : warnings) {
        if (hasValue(drive, warning.name, warning.value)) {
            m_printer.printLine(WEAR_INDENT + std::string(warning.message));
        }
    }
}
