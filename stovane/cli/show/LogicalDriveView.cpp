/*
 * Prints one logical drive for the show commands, either as a single listing line or as a detailed
 * block. CShowOp::showLogicalDrive builds a view for the call and runs show(), which prints the
 * heading, a parity-initialization notice if one applies and the array header, then picks the form
 * by m_bDetail. Both forms read m_statusText, so show() has to fill it before it calls them. The
 * blank-line flag and the last enclosure are kept in the CShowOp, and so outlast the view.
 */
#include "cli/show/LogicalDriveView.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/TextWrap.h"
#include "cli/show/DriveViewSupport.h"
#include "cli/show/LogicalDriveStatusText.h"
#include "cli/show/UnreadInformationView.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::mappedText;
using namespace Facade::DeviceQueries;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr char INDENT_UNIT[] = "   ";
constexpr char RPI_IN_PROGRESS_KEY[] = "STR_MSG_LD_RPI_IN_PROGRESS";
constexpr char RPI_QUEUED_KEY[] = "STR_MSG_LD_PARITY_RPI_QUEUED";
// Two empty lines stand between the controller heading and the parity-initialization notice.
constexpr char NOTICE_OPENING[] = "\n\n";

// Level 3 gives nine blanks, the indent of the detailed lines; level 0 gives an empty string.
std::string indentOf(unsigned level)
{
    std::string indent;
    for (unsigned unit = 0; unit < level; ++unit) {
        indent += INDENT_UNIT;
    }
    return indent;
}

// ", cached" for a drive that a cache logical drive caches, ", caching Primary LUN 2" for
// the cache drive itself, else nothing.
std::string cachingRole(const DevicePtr& drive)
{
    if (hasValue(drive, LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION, LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        return ", cached";
    }
    if (hasValue(drive, LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION, LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN)) {
        // The stored drive number goes through toOneBased, so the text carries the one-based form
        // rather than the raw attribute.
        return ", caching " + mappedText(LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) + " " +
               CMFacade::toOneBased(textOf(drive, LogicalDrive::ATTR_NAME_PRIMARY_LUN));
    }
    return std::string();
}

} // namespace

void CShowOp::showLogicalDrive(DevicePtr logicalDrive) { LogicalDriveView(*this, std::move(logicalDrive)).show(); }

LogicalDriveView::LogicalDriveView(CShowOp& show, DevicePtr logicalDrive)
    : m_show(show), m_drive(std::move(logicalDrive)), m_detailIndent(indentOf(DETAIL_LEVEL))
{
}

void LogicalDriveView::show()
{
    const CLIPrinter& printer = m_show.m_printer;
    m_show.printHeadingIfChanged(m_drive);
    printParityInitializationNotice();
    // The one-line form has no erase line of its own, so it asks for the erase status in place of
    // the drive status while an erase runs. The detailed block prints the erase status separately
    // and keeps the plain status here.
    m_statusText = logicalDriveStatusText(m_drive, !m_show.m_bDetail);
    // The flag sits in the show object, so later drives of the same configuration tree follow
    // without another empty line while it stays set.
    if (m_show.m_bConfigTree && !m_show.m_bLogicalDriveBlankLineDone) {
        printer.printLine("");
        m_show.m_bLogicalDriveBlankLineDone = true;
    }
    printer.printPadded(m_show.arrayHeader(m_drive), 0);
    if (m_show.m_bPhysicalView) {
        // Clearing the remembered enclosure keeps the value left by an earlier drive from carrying
        // over into this one.
        m_show.m_sLastEnclosure.clear();
    }
    if (m_show.m_bDetail) {
        printDetail();
    } else {
        printOneLine();
    }
}

void LogicalDriveView::printParityInitializationNotice() const
{
    // A null key means that the drive is neither initializing parity nor queued for it, and then
    // no notice is printed.
    const char* key = nullptr;
    if (hasValue(m_drive, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)) {
        key = RPI_IN_PROGRESS_KEY;
    } else if (hasValue(m_drive, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED)) {
        key = RPI_QUEUED_KEY;
    }
    if (key != nullptr) {
        m_show.m_printer.printLine(NOTICE_OPENING + wrapText(mappedText(key), "", MESSAGE_WIDTH));
    }
}

void LogicalDriveView::printOneLine() const
{
    // The pieces carry no line end, so together they form one line, such as "logicaldrive 1 (500
    // GB, RAID 5, OK)"; the printLine below adds the closing parenthesis and ends it.
    m_show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_DRIVE_NUMBER, "      logicaldrive ", "", 0, 0);
    m_show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, " (", "", 0, 0);
    m_show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_RAID, ", RAID ", "", 0, 0);
    m_show.m_printer.printLine(", " + m_statusText + cachingRole(m_drive) + ")");
    printUnreadEraseProgress(m_show.m_printer, m_drive, m_detailIndent);
}

void LogicalDriveView::printDetail() const
{
    printSizeAndGeometry();
    printStatusCachingAndErase();
    printPreferredPath();
    printDiskName();
    printMountPoints();
    printLockAndAccess();
    printLabelAndGroups();
    printCachingVolume();
    printWhatCouldNotBeRead();
}

// Under the block, what it leaves out because a read gave nothing: the drive's own reads, and
// those of its controller that the block rests on (the redundancy settings name the preferred
// controller).
void LogicalDriveView::printWhatCouldNotBeRead() const
{
    const DevicePtr controller = m_show.m_facade.getController(m_drive);
    printUnreadLines(m_show.m_printer, Facade::logicalDriveUnreadLines(m_drive, controller, {SenseRedundantParameterTrait::OPCODE}),
                     m_detailIndent);
}

// The suffix ends the line by default. A caller that passes another one, as printDiskName does
// with a blank, keeps the line open and has to finish it.
void LogicalDriveView::printDetailLine(const char* name, const std::string& label, const char* suffix) const
{
    m_show.printAttributeLine(m_drive, name, label, suffix, DETAIL_LEVEL, 0);
}

void LogicalDriveView::printIndented(const std::string& text) const { m_show.m_printer.printLine(m_detailIndent + text); }
