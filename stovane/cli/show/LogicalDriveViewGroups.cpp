#include "cli/show/LogicalDriveView.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewSupport.h"
#include "core/DeviceOperation.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using namespace Facade::DeviceQueries;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Statistics = Interface::DiagnosticMod::LogicalDrive;

constexpr char GROUP_DRIVE_INDENT[] = "      ";

// The statistics of the cache-statistics read that the view shows; the result's other
// attributes are not shown.
constexpr const char* SHOWN_STATISTICS[] = {
    Statistics::ATTR_NAME_READ_CACHE_HITS,  Statistics::ATTR_NAME_READ_CACHE_HIT_RATE,
    Statistics::ATTR_NAME_READ_CACHE_MISSES_TOTAL, Statistics::ATTR_NAME_WRITE_CACHE_HITS,
    Statistics::ATTR_NAME_WRITE_CACHE_HIT_RATE, Statistics::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL,
};

// The caching-volume lines that show the display text of their attribute, in output order
// before and after the two drive numbers.
constexpr const char* CACHING_SETTINGS[] = {
    LogicalDrive::ATTR_NAME_CACHE_ALGORITHM,
    LogicalDrive::ATTR_NAME_CACHE_LINE_SIZE,
    LogicalDrive::ATTR_NAME_CACHE_WRITE_POLICY,
    LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
};
constexpr const char* CACHING_DRIVE_NUMBERS[] = {LogicalDrive::ATTR_NAME_PRIMARY_LUN, LogicalDrive::ATTR_NAME_CACHE_LUN};

bool isShownStatistic(const Common::string& name)
{
    for (const char* shown : SHOWN_STATISTICS) {
        if (name == shown) {
            return true;
        }
    }
    return false;
}

// A drive of a group prints its listing line through a show object of its own, in the
// configuration-tree form that leaves out every heading.
void showGroupDrive(const CLIPrinter& printer, const DevicePtr& drive)
{
    printer.printPadded(GROUP_DRIVE_INDENT, 0);
    CShowOp driveShow(false, printer.m_stream, false, true, false, true, true, false, false, false, false, false);
    driveShow.showPhysicalDrive(drive, true);
}

} // namespace

void LogicalDriveView::printLabelAndGroups() const
{
    printDetailLine(LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_NAME, "Logical Drive Label: ");
    printGroups(Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP,
                Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER, "Mirror Group ");
    printGroups(Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP,
                Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER, "Parity Group ");
    printDetailLine(LogicalDrive::ATTR_NAME_BACKUP_TIMESTAMP, keyLabel(LogicalDrive::ATTR_NAME_BACKUP_TIMESTAMP));
}

// A group without a data-drive association shows its heading alone.
void LogicalDriveView::printGroups(const char* type, const char* numberName, const char* heading) const
{
    const DeviceList groups = findBelow(m_drive, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, type}});
    for (const DevicePtr& group : groups) {
        m_show.printAttributeLine(group, numberName, heading, ":\n", DETAIL_LEVEL, 0);
        for (const DevicePtr& drive : associatedDevices(group, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE)) {
            showGroupDrive(m_show.m_printer, drive);
        }
    }
}

void LogicalDriveView::printCachingVolume() const
{
    printDetailLine(LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE, "Drive Type: ");
    for (const char* setting : CACHING_SETTINGS) {
        printDetailLine(setting, keyLabel(setting));
    }
    for (const char* number : CACHING_DRIVE_NUMBERS) {
        if (hasAttribute(m_drive, number)) {
            m_show.m_printer.printPadded(m_detailIndent + keyLabel(number) + CMFacade::toOneBased(textOf(m_drive, number)) + "\n", 0);
        }
    }
    printDetailLine(LogicalDrive::ATTR_NAME_LU_CACHE_STATE, keyLabel(LogicalDrive::ATTR_NAME_LU_CACHE_STATE));
    printCacheStatistics();
}

// The statistics are read at the moment of display; a failed read shows nothing.
void LogicalDriveView::printCacheStatistics() const
{
    if (!m_drive->HasOperation(Statistics::OPERATION_READ_SSD_CACHE_STATS)) {
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> read = m_drive->GetOperation(Statistics::OPERATION_READ_SSD_CACHE_STATS);
    const Core::OperationReturn result = m_drive->PerformOperation(read);
    if (!result.IsSuccess()) {
        return;
    }
    for (auto attribute = result.BeginAttribute(); attribute != result.EndAttribute(); ++attribute) {
        if (isShownStatistic(attribute->first)) {
            m_show.m_printer.printPadded(
                m_detailIndent + keyLabel(attribute->first) + toStd(attribute->second.toString()) + "\n", 0);
        }
    }
}
