/*
 * Prints the revision, surface-scan and tuning sections of a controller's detailed view. The free
 * functions choose labels, build texts and decide whether a line is open, and the methods print
 * the results. Ordinary attributes supply most of the lines, while private attributes supply the
 * capability flags and two of the revisions. The priority, scan delay and tuning lines depend on
 * m_hasLogicalDrives, so the status section has to run first.
 */
#include "cli/show/ControllerView.h"

#include <iterator>

#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/show/DriveViewSupport.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using DriveViewSupport::mappedText;
using namespace Facade::DeviceQueries;
namespace Controller = Interface::StorageMod::ArrayController;

// Ends in a colon and a space as keyLabel's results do, so firmwareLabel can return either and the
// caller adds nothing.
constexpr char RAID_STACK_VERSION[] = "RAID Stack Version: ";
constexpr char LABEL_END[] = ": ";
constexpr char DASH[] = "-";
// Both the fallback of idleScanDelay and the text that printControllerScanSettings compares with
// to decide that scanning is disabled.
constexpr char NO_DELAY[] = "0";
constexpr char MODE_DISABLED[] = "Disabled";
constexpr std::uint32_t TENTHS_PER_SECOND = 10;

// The start and duration attributes of one day of the surface-scan schedule, Sunday first.
struct ScheduleDay {
    const char* start;
    const char* duration;
    const char* code;
};

// The row order is the order in the printed schedule. The second number of a day is its duration,
// not an end time.
constexpr ScheduleDay SCHEDULE_DAYS[] = {
    {Controller::ATTR_NAME_SUNDAY_SCHEDULE_START, Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION, "SU:"},
    {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION, "M:"},
    {Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION, "T:"},
    {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START, Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION, "W:"},
    {Controller::ATTR_NAME_THURSDAY_SCHEDULE_START, Controller::ATTR_NAME_THURSDAY_SCHEDULE_DURATION, "TH:"},
    {Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION, "F:"},
    {Controller::ATTR_NAME_SATURDAY_SCHEDULE_START, Controller::ATTR_NAME_SATURDAY_SCHEDULE_DURATION, "SA:"},
};

constexpr ControllerView::AttributeLabel PRIORITY_LINES[] = {
    {Controller::ATTR_NAME_REBUILD_PRIORITY, "Rebuild Priority: "},
    {Controller::ATTR_NAME_EXPAND_PRIORITY, "Expand Priority: "},
};

// Printed when the controller has logical drives. The gated lines below do not share that
// condition.
constexpr ControllerView::AttributeLabel TUNING_LINES[] = {
    {Controller::ATTR_NAME_QUEUE_DEPTH, "Queue Depth: "},
    {Controller::ATTR_NAME_MNP_DELAY, "Monitor and Performance Delay: "},
    {Controller::ATTR_NAME_ELEVATOR_SORT, "Elevator Sort: "},
    {Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, "Degraded Performance Optimization: "},
    {Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, "Inconsistency Repair Policy: "},
};

// A tuning line that the firmware's capability flags (private attributes) open.
struct GatedLine {
    ControllerView::AttributeLabel line;
    const char* flag;
    const char* flagTrue;
    // A second flag that must hold as well; none when null.
    const char* secondFlag;
    const char* secondFlagTrue;
};

// The first two rows need a single flag. The last needs two, support for the buffering and support
// for configuring it, so firmware that has the feature but cannot change it shows no line.
constexpr GatedLine GATED_TUNING_LINES[] = {
    {{Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, "Wait for Cache Room: "},
     Controller::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM,
     Controller::ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE,
     nullptr,
     nullptr},
    {{Controller::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION, "Surface Analysis Inconsistency Notification: "},
     Controller::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
     Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE,
     nullptr,
     nullptr},
    {{Controller::ATTR_NAME_RAID1_WRITE_BUFFERING, "Raid1 Write Buffering: "},
     Controller::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING,
     Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE,
     Controller::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
     Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE},
};

// The text of the private value; the empty text when it holds nothing or is absent.
std::string privateText(const DevicePtr& controller, const char* name)
{
    return toStd(controller->GetPrivateValue(name).toString());
}

bool flagHolds(const DevicePtr& controller, const char* flag, const char* flagTrue)
{
    // The presence test comes first, so an absent flag is settled as false before any text is
    // compared.
    return controller->HasPrivateAttribute(flag) && privateText(controller, flag) == flagTrue;
}

bool isGatedLineOpen(const DevicePtr& controller, const GatedLine& gated)
{
    if (!flagHolds(controller, gated.flag, gated.flagTrue)) {
        return false;
    }
    // The second flag has no presence test of its own. An absent one reads as empty text, which
    // does not equal a non-empty true value, so the line stays closed.
    return gated.secondFlag == nullptr || privateText(controller, gated.secondFlag) == gated.secondFlagTrue;
}

std::string firmwareLabel(const DevicePtr& controller)
{
    // Either test is enough: the controller's name, or the firmware family among its private
    // attributes.
    const bool raidStack =
        hasValue(controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN) ||
        controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                             Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE);
    return raidStack ? RAID_STACK_VERSION : keyLabel(Controller::ATTR_NAME_FIRMWARE_VERSION);
}

// Joins all seven days into one line, whether or not a day has a scan. Starts of 1 and 3 with
// durations of 2 and 4 begin the list as "SU:1-2,M:3-4". The separator is empty on the first pass,
// which keeps a comma from leading the list.
std::string scheduleText(const DevicePtr& controller)
{
    std::string text = "Surface Scan Schedule: ";
    const char* separator = "";
    for (const ScheduleDay& day : SCHEDULE_DAYS) {
        text += separator;
        text += day.code + textOf(controller, day.start) + DASH + textOf(controller, day.duration);
        separator = ",";
    }
    return text;
}

// The delay of an idle surface scan in whole seconds: the extended delay (tenths of a second)
// when the controller has it, else the plain delay as it is, else none.
std::string idleScanDelay(const DevicePtr& controller)
{
    if (hasAttribute(controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED)) {
        // Starting at zero gives a defined result if parsing stores nothing.
        std::uint32_t tenths = 0;
        Common::parseNumber<std::uint32_t>(tenths, valueOf(controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED));
        // Whole-number division drops the fraction: 35 tenths become "3", and anything under 10
        // becomes "0", which the caller treats as no delay.
        return toStd(Common::printfText("%u", tenths / TENTHS_PER_SECOND));
    }
    // This attribute is not in tenths, so it must not go through the division above.
    if (hasAttribute(controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) {
        return textOf(controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY);
    }
    return NO_DELAY;
}

} // namespace

void ControllerView::printControllerRevisions() const
{
    printLineOf(m_controller, Controller::ATTR_NAME_HARDWARE_REVISION, "Hardware Revision: ");
    const std::string label = firmwareLabel(m_controller);
    // With a build the two values join into one text, so version 1.10 and build 5 read "1.10-5".
    // Without a build the version prints as an ordinary attribute line under the same label.
    if (hasAttribute(m_controller, Controller::ATTR_NAME_FIRMWARE_BUILD)) {
        printIndented(label + textOf(m_controller, Controller::ATTR_NAME_FIRMWARE_VERSION) + DASH +
                      textOf(m_controller, Controller::ATTR_NAME_FIRMWARE_BUILD));
    } else {
        printLineOf(m_controller, Controller::ATTR_NAME_FIRMWARE_VERSION, label.c_str());
    }
    // These two revisions are private attributes, so they are tested and read through the private
    // calls and not through printLineOf.
    for (const char* name : {Controller::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV, Controller::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV}) {
        if (m_controller->HasPrivateAttribute(name)) {
            printIndented(keyLabel(name) + privateText(m_controller, name));
        }
    }
    // Kept without an ending because the two branches add different ones: a bare colon when a
    // build follows, a colon and a space otherwise.
    const std::string romLabel = mappedText(Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION);
    if (hasAttribute(m_controller, Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD)) {
        printIndented(romLabel + ":" + textOf(m_controller, Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION) +
                      DASH + textOf(m_controller, Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD));
    } else {
        // The joined label is a temporary that lives until the call returns, so the pointer from
        // c_str stays valid throughout it.
        printLineOf(m_controller, Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION, (romLabel + LABEL_END).c_str());
    }
}

void ControllerView::printControllerScanSettings() const
{
    if (m_hasLogicalDrives) {
        printLines(PRIORITY_LINES);
    }
    printLineOf(m_controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, "Surface Scan Priority: ");
    // Monday's start stands for the whole schedule: when it is present, all seven days are
    // printed.
    if (hasAttribute(m_controller, Controller::ATTR_NAME_MONDAY_SCHEDULE_START)) {
        printIndented(scheduleText(m_controller));
    }
    // Without its reply the delay and mode are not known: nothing stands in for them.
    if (!m_hasLogicalDrives || Facade::isInformationUnread(m_controller, SenseSurfaceStatusTrait::OPCODE)) {
        return;
    }
    // Stays "Disabled" in two cases: the mode attribute is absent, or the mode is idle with a
    // delay of 0. The last line of the method prints whichever mode was settled on.
    std::string mode = MODE_DISABLED;
    if (!hasAttribute(m_controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE)) {
        printIndented("Surface Scan Delay: 0 secs");
    } else if (hasValue(m_controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE,
                        Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE)) {
        // An extended delay of 150 tenths prints "15 secs" and the idle mode's text, while a delay
        // of 0 prints "0 secs" and leaves the mode disabled. The comparison is on text, so
        // idleScanDelay must keep returning a plain "0" for none.
        const std::string delay = idleScanDelay(m_controller);
        printIndented("Surface Scan Delay: " + delay + " secs");
        if (delay != NO_DELAY) {
            mode = mappedText(Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE);
        }
    } else {
        // Reached by a present mode with any value other than false, so an unfamiliar value is
        // shown as the aggressive mode as well. The delay attributes are not read here.
        printIndented("Surface Scan Delay: Not Available");
        mode = mappedText(Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE);
    }
    printIndented(keyLabel(Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE) + mode);
}

void ControllerView::printControllerTuning() const
{
    if (m_hasLogicalDrives) {
        printLines(TUNING_LINES);
    }
    // Outside the logical-drive test on purpose of the flags: the firmware's capabilities alone
    // decide these lines.
    for (const GatedLine& gated : GATED_TUNING_LINES) {
        if (isGatedLineOpen(m_controller, gated)) {
            printLine(gated.line);
        }
    }
    // The timeout line is limited to controllers on a PCI bus. Its suffix carries the unit and the
    // line end together, so no separate printLine follows.
    if (hasValue(m_controller, Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_PCI)) {
        m_show.printAttributeLine(m_controller, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "Post Prompt Timeout: ", " secs\n", 1, 0);
    }
}
