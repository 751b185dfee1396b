/*
 * Prints the size, layout, status, parity-initialization and erase lines of the detailed block.
 * The full stripe size is computed here: the RAID level, the data drive count and the parity group
 * count give a number of strips, which is multiplied by the strip size in blocks and turned into
 * KB. Inputs that cannot be used are not rejected one by one but lead to a zero, negative or
 * non-finite strip count, which printFullStripeSize filters out before it converts to an integer.
 */
#include "cli/show/LogicalDriveView.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewSupport.h"
#include "common/NumberParsing.h"
#include "common/SizeConversion.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using DriveViewSupport::mappedText;
using namespace Facade::DeviceQueries;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Array = Interface::StorageMod::Array;

constexpr unsigned LOGICAL_DRIVE_LEVEL = 2;
constexpr double MIRRORED_SHARE = 0.5;
constexpr double ADM_SHARE = 3.0;

// How many strips of the data drives one full stripe holds, by RAID level: n data drives,
// p parity groups. The levels not listed hold one strip per data drive.
double stripsPerStripe(const Common::string& raid, double n, double p)
{
    if (raid == LogicalDrive::ATTR_VALUE_RAID_1 || raid == LogicalDrive::ATTR_VALUE_RAID_10) {
        return n * MIRRORED_SHARE;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_5) {
        return n - 1;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_6) {
        return n - 2;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_50) {
        // The result covers one parity group: 6 drives in 2 groups give (6 - 2) / 2 = 2 data
        // strips.
        return (n - p) / p;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_60) {
        // Two parity strips are taken off per group: 8 drives in 2 groups give (8 - 4) / 2 = 2.
        return (n - 2 * p) / p;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_0) {
        return 1;
    }
    if (raid == LogicalDrive::ATTR_VALUE_RAID_1ADM || raid == LogicalDrive::ATTR_VALUE_RAID_10ADM) {
        // Three copies share the drives, so 6 drives give 2 strips.
        return n / ADM_SHARE;
    }
    return n;
}

// Without a parent there is nothing to count, and -1 stands for that. On a RAID 5 drive it becomes
// -2 strips, which the range check in printFullStripeSize turns away.
std::int32_t dataDriveCount(const CMFacade& facade, const DevicePtr& drive)
{
    return drive->HasParent() ? facade.getDataDriveCount(drive->GetParent()) : -1;
}

} // namespace

void LogicalDriveView::printSizeAndGeometry() const
{
    m_show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "Logical Drive: ", "\n", LOGICAL_DRIVE_LEVEL, 0);
    printDetailLine(LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, "Size: ");
    printDetailLine(LogicalDrive::ATTR_NAME_RAID, "Fault Tolerance: ");
    // The count stays zero for the levels without parity groups, whose formulas do not use it.
    std::uint32_t parityGroups = 0;
    const Common::string raid = valueOf(m_drive, LogicalDrive::ATTR_NAME_RAID);
    if (raid == LogicalDrive::ATTR_VALUE_RAID_50 || raid == LogicalDrive::ATTR_VALUE_RAID_60) {
        printDetailLine(LogicalDrive::ATTR_NAME_PARITY_GROUP_COUNT, "Number of Parity Groups: ");
        Common::parseNumber<std::uint32_t>(parityGroups, valueOf(m_drive, LogicalDrive::ATTR_NAME_PARITY_GROUP_COUNT));
    }
    printDetailLine(LogicalDrive::ATTR_NAME_HEADS, "Heads: ");
    printDetailLine(LogicalDrive::ATTR_NAME_SECTORS, "Sectors Per Track: ");
    printDetailLine(LogicalDrive::ATTR_NAME_CYLINDERS, "Cylinders: ");
    printDetailLine(LogicalDrive::ATTR_NAME_STRIPE_SIZE, "Strip Size: ");
    printFullStripeSize(parityGroups);
    printIndented("Status: " + m_statusText);
}

// Left out where the layout gives no sound stripe: no parity groups on a RAID 50 or 60
// drive, no strips left for data, or a block count beyond the line's number range.
void LogicalDriveView::printFullStripeSize(std::uint32_t parityGroups) const
{
    if (!hasAttribute(m_drive, LogicalDrive::ATTR_NAME_STRIPE_SIZE) || !hasAttribute(m_drive, LogicalDrive::ATTR_NAME_RAID)) {
        return;
    }
    const double strip = Common::stringToDouble(valueOf(m_drive, LogicalDrive::ATTR_NAME_STRIPE_SIZE));
    const double strips = stripsPerStripe(valueOf(m_drive, LogicalDrive::ATTR_NAME_RAID),
                                          dataDriveCount(m_show.m_facade, m_drive), parityGroups);
    const double blocks = strip * strips;
    // The finite check comes first because NaN, the outcome of 0 / 0 on a RAID 50 drive, would
    // pass the comparison with zero. The upper bound has to hold before the cast below, since
    // converting a double beyond the integer's range is undefined behavior.
    if (!std::isfinite(strips) || strips <= 0 || blocks < 0 || blocks > std::numeric_limits<std::int32_t>::max()) {
        return;
    }
    // A fraction of a block is dropped, and the division to KB truncates as well. A strip of 512
    // blocks on a 4-drive RAID 5 gives 512 * 3 = 1536 blocks, which is 768 KB at 2 blocks per KB.
    const auto wholeBlocks = static_cast<std::int32_t>(blocks);
    printIndented("Full Stripe Size: " + std::to_string(wholeBlocks / static_cast<std::int32_t>(Common::BLOCKS_PER_KB)) +
                  " KB");
}

void LogicalDriveView::printStatusCachingAndErase() const
{
    printDetailLine(LogicalDrive::ATTR_NAME_MULTI_DOMAIN_STATUS, "MultiDomain Status: ");
    printDetailLine(LogicalDrive::ATTR_NAME_ARRAY_ACCELERATOR, "Caching:  ");
    printDetailLine(Array::ATTR_NAME_ACCELERATION_MODE, keyLabel(Array::ATTR_NAME_ACCELERATION_MODE));
    const char* parityStatus = "Parity Initialization Status: ";
    // A drive status of initialization in progress or queued takes precedence over the separate
    // parity status attribute, so the block shows one parity status line and agrees with the
    // notice above the heading.
    if (hasValue(m_drive, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)) {
        printIndented(parityStatus + mappedText(LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS));
    } else if (hasValue(m_drive, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED)) {
        printIndented(parityStatus + mappedText(LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED));
    } else {
        printDetailLine(LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_STATUS, parityStatus);
    }
    const char* progress = "Parity Initialization Progress: ";
    // The extended percentage is preferred whenever the drive has it. The plain one counts only
    // while the parity status says in progress, so that a leftover value is not shown for a drive
    // in another state.
    if (hasAttribute(m_drive, LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED)) {
        printDetailLine(LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, progress, " complete\n");
    } else if (hasValue(m_drive, LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_STATUS,
                        LogicalDrive::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS) &&
               hasAttribute(m_drive, LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE)) {
        printDetailLine(LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, progress, " complete\n");
    }
    printDetailLine(LogicalDrive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "Unique Identifier: ");
    printDetailLine(LogicalDrive::ATTR_NAME_ERASE_STATUS, "Erase Status: ");
    printDetailLine(LogicalDrive::ATTR_NAME_ERASE_PATTERN, "Erase Pattern: ");
    printDetailLine(LogicalDrive::ATTR_NAME_ERASE_PERCENT_COMPLETE, "Erase Percent Complete: ");
}
