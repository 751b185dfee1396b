/*
 * Checks the brief and detailed views of a controller, line by line and as whole texts. Most tests
 * create a controller with a few attributes and drive ControllerView directly through brief,
 * detail or detailLines; the last group goes through showArrayController, where the flags choose
 * the form. Attributes live in two stores, published and private, and several lines are taken from
 * the private one alone, so the store a test uses is part of what it checks. The error code and
 * the page buffer are static and outlive a view, so tests that use them reset them.
 */
#include "cli/show/ControllerView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/ShowViewNames.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/PairedController.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
using ShowTest::expectedText;
namespace Box = Interface::StorageMod::StorageSystem;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Paired = Interface::StorageMod::PairedController;

// Puts a value in the device's private store, separate from the attributes that publish and
// publishAll set. Firmware capability flags, temperatures and host bus adapter revisions are given
// this way; the same name in the published store has no effect on the lines that depend on them.
void publishPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(name, Common::Any(value)));
}

// Renders a single view and returns its text. The views are constructed on a fresh show operation
// each time, so no heading or flag carries over from one call to the next within a test.
class ControllerViewTest : public DriveViewFixture {
protected:
    std::string brief(const DevicePtr& controller, bool showConfig = false)
    {
        ShowFlags flags;
        flags.showConfig = showConfig;
        CShowOp op = show(flags);
        // The view is called directly, so the operation's choice between forms is left out.
        // showConfig is the one flag that a test can vary here.
        ControllerView(op, controller).showBrief();
        return takePrinted();
    }

    std::string detail(const DevicePtr& controller)
    {
        CShowOp op = show(detailed());
        ControllerView(op, controller).showDetail();
        return takePrinted();
    }

    // The lines of the detailed view after the heading.
    std::string detailLines(const DevicePtr& controller)
    {
        // The text up to and including the first line break is removed. If there is no line break,
        // find returns npos, adding 1 wraps to 0, and the whole text comes back instead of an
        // exception.
        const std::string text = detail(controller);
        return text.substr(text.find('\n') + 1);
    }

    // A controller in slot 1 with the attributes given and no others of the view.
    ControllerNode bareController(Attributes attributes = {})
    {
        // Without further attributes the detailed view of this controller is the heading and "
        // Slot: 1" and nothing more. A test can therefore credit any other line to the attributes
        // it passed in.
        const ControllerNode controller = addController(root, "c1", {{Controller::ATTR_NAME_SLOT, "1"},
                                                                     {Controller::ATTR_NAME_CONTROLLER_NAME,
                                                                      Controller::ATTR_VALUE_CONTROLLER_NAME_TUVELL}});
        publishAll(*controller, attributes);
        return controller;
    }
};

TEST_F(ControllerViewTest, DetailedViewOfAControllerWithEverySection)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    // Nearly every section gets a value here, so the comparison with the whole text fixes the
    // order of the lines and the indentation between sections. The smaller tests below cover the
    // conditions under which single lines come and go.
    publishAll(*controller,
               {{Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_PCI},
                {Box::ATTR_NAME_NODE_NAME, "5001438000ABCDEF"},
                {Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "CSN1"},
                {Controller::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER, "CACHE9"},
                {Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE},
                {Box::ATTR_NAME_SSP_STATE, "ATTR_VALUE_SSP_STATE_DISABLED"},
                {Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                {Controller::ATTR_NAME_REDUNDANT_STATE, "ATTR_VALUE_REDUNDANT_STATE_ACTIVE"},
                {Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"},
                {Controller::ATTR_NAME_HARDWARE_REVISION, "B"},
                {Controller::ATTR_NAME_FIRMWARE_VERSION, "8.00"},
                {Controller::ATTR_NAME_FIRMWARE_BUILD, "12"},
                {Controller::ATTR_NAME_REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
                {Controller::ATTR_NAME_EXPAND_PRIORITY, "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
                {Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
                {Controller::ATTR_NAME_SUNDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_THURSDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_THURSDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_SATURDAY_SCHEDULE_START, "2"},
                {Controller::ATTR_NAME_SATURDAY_SCHEDULE_DURATION, "3"},
                {Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE,
                 Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE},
                {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "150"},
                {Controller::ATTR_NAME_QUEUE_DEPTH, Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
                {Controller::ATTR_NAME_MNP_DELAY, "0"},
                {Controller::ATTR_NAME_ELEVATOR_SORT, "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
                {Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
                {Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "15"},
                {Controller::ATTR_NAME_CACHE_BOARD_PRESENT, "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
                {Controller::ATTR_NAME_CACHE_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                {Controller::ATTR_NAME_CACHE_RATIO, "25% Read / 75% Write"},
                {Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE,
                 "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"},
                {Controller::ATTR_NAME_BATTERY_PACK_COUNT, "2"},
                {Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_OK},
                {Controller::ATTR_NAME_HBA_PORT, "0"},
                {Controller::ATTR_NAME_NCQ_SUPPORTED, "ATTR_VALUE_NCQ_SUPPORTED_TRUE"}});
    // These capability flags and the temperatures go to the private store. Published under the
    // same names, the flag for waiting on cache room would not open its line, as the tuning test
    // below shows.
    publishPrivate(*controller, Controller::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM,
                   Controller::ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE);
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
    publishPrivate(*controller, Controller::ATTR_NAME_CONTROLLER_TEMPERATURE, "45");
    publishPrivate(*controller, Controller::ATTR_NAME_SUPERCAP_TEMPERATURE, "30");
    attach(controller, new Scripted<Schema::PairedController>("p1"),
           {{Paired::ATTR_NAME_PAIRING_STATUS, Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED},
            {Paired::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER, "P9"}});
    EXPECT_EQ(detail(controller), expectedText("controller/detail-full.txt"));
}

// The brief line: the name padded to 40 columns, the serial numbers padded to their widths,
// then the location lines six blanks in.
TEST_F(ControllerViewTest, BriefLines)
{
    const ControllerNode full = addLocalController(root, "c1", "1", "P1");
    publishAll(*full, {{Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "CSN1"}, {Box::ATTR_NAME_NODE_NAME, "5001438000ABCDEF"},
                       {Controller::ATTR_NAME_CABINET, "1"}, {Controller::ATTR_NAME_IO_BAY, "4"}});
    // The name takes 23 characters and is padded with 17 blanks to 40; two more blanks always
    // precede the parenthesis. The serial number P1 is followed by 12 blanks, a width of 14.
    EXPECT_EQ(brief(full),
              "Vantis Tuvell in Slot 1                   (sn: P1            , csn: CSN1           , wwn: 5001438000ABCDEF)\n      Cabinet: 1\n      IO Bay: 4\n");
    const ControllerNode noChassis = addLocalController(root, "c2", "2", "P2");
    publish(*noChassis, Box::ATTR_NAME_NODE_NAME, "5001438000ABCDE0");
    EXPECT_EQ(brief(noChassis), "Vantis Tuvell in Slot 2                   (sn: P2            , wwn: 5001438000ABCDE0)\n");
    // An empty serial number drops the whole parenthesis, even though the chassis number and the
    // node name are published. What remains is the padded name and the line break.
    const ControllerNode unnumbered = addLocalController(root, "c3", "3", "");
    publishAll(*unnumbered, {{Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "CSN3"}, {Box::ATTR_NAME_NODE_NAME, "5001438000ABCDE3"}});
    EXPECT_EQ(brief(unnumbered), "Vantis Tuvell in Slot 3                 \n");
    // This name is 42 characters long, so it passes the column of 40. It is not cut, and the two
    // blanks before the parenthesis are kept, so just the alignment is lost.
    const ControllerNode longName = addLocalController(root, "c4", "12345678901234567890", "P4");
    EXPECT_EQ(brief(longName), "Vantis Tuvell in Slot 12345678901234567890  (sn: P4            )\n");
}

TEST_F(ControllerViewTest, BriefViewLeavesOutAStandbyControllerInAChassisSlot)
{
    const Attributes standby = {{Controller::ATTR_NAME_REDUNDANT_STATE, Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY}};
    const ControllerNode slotted = addLocalController(root, "c1", "1", "P1");
    publishAll(*slotted, standby);
    // The chassis slot is counted from 0, so "0" is a real slot and must not be read as absent.
    // Standby alone does not hide a controller: the second one is standing by as well, has no
    // chassis slot, and keeps its line.
    publish(*slotted, Controller::ATTR_NAME_IO_SLOT, "0");
    const ControllerNode unslotted = addLocalController(root, "c2", "2", "P2");
    publishAll(*unslotted, standby);
    EXPECT_EQ(brief(slotted), "");
    EXPECT_EQ(brief(unslotted), "Vantis Tuvell in Slot 2                   (sn: P2            )\n");
}

TEST_F(ControllerViewTest, ShowConfigNotesPredictiveSpareActivation)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    // Support and the enabled setting are separate private attributes, and the note is tested with
    // both present. Without the showConfig flag the same controller gets its plain brief line, as
    // the second check shows.
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    EXPECT_EQ(brief(controller, true), expectedText("controller/brief-config-note.txt"));
    EXPECT_EQ(brief(controller), "Vantis Tuvell in Slot 1                   (sn: P1            )\n");
}

TEST_F(ControllerViewTest, DetailedViewNotes)
{
    // Each attribute here describes a condition that calls for a note: a cache that is supported
    // but not installed, detached flash memory, a failed read allocation, a configuration lockout
    // and a caching logical drive. Together they fix the order in which the notes follow one
    // another.
    const ControllerNode controller = bareController({
        {Controller::ATTR_NAME_QUOLVE_CACHE_SUPPORTED, Controller::ATTR_VALUE_QUOLVE_CACHE_SUPPORTED_TRUE},
        {Controller::ATTR_NAME_QUOLVE_CACHE_INSTALLED, Controller::ATTR_VALUE_QUOLVE_CACHE_INSTALLED_FALSE},
        {Controller::ATTR_NAME_FLASH_MEMORY_DETACHED, Controller::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE},
        {Controller::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, Controller::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE},
        {Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE},
        {Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "1"}});
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    EXPECT_EQ(detail(controller), expectedText("controller/detail-notes.txt"));
}

// The caching logical-drive count is read as a number: leading blanks and a sign pass,
// reading stops at the first other character.
TEST_F(ControllerViewTest, VantisCacheNoteFollowsTheCountReadAsANumber)
{
    // "none" has no leading digits and counts as 0, so there is no note. "  2 arrays" is read as
    // 2, with the blanks skipped and reading stopped before the word, so the note appears.
    const std::pair<const char*, bool> counts[] = {
        {"0", false}, {"  0", false}, {"none", false}, {"1", true}, {"  2 arrays", true},
    };
    for (const auto& [count, noted] : counts) {
        const ControllerNode controller = bareController({{Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, count}});
        EXPECT_EQ(detail(controller).find("QV VantisCache is currently enabled") != std::string::npos, noted) << count;
        // The controller is taken out of the tree before the next one with the same label c1 is
        // added, so each case sees a tree with a single controller.
        root->UnpublishDevice(controller);
    }
    // With no count published at all the view adds neither the note nor any other line.
    const ControllerNode uncounted = bareController();
    EXPECT_EQ(detail(uncounted), "Vantis Tuvell in Slot 1\n   Slot: 1\n");
}

TEST_F(ControllerViewTest, RaidSixLinesAreEnabledUnlessSwitchedOff)
{
    struct Case {
        Attributes attributes;
        const char* lines;
    };
    // The first line is Enabled for any value except the one for false, so even "something else"
    // passes. The enabler line depends on its own attribute and appears independently. In the last
    // case the enabler is published first but printed second: the order of the lines is the
    // view's, not that of the attributes.
    const Case cases[] = {
        {{{Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE}},
         "   RAID 6 (VLQ) Status: Enabled\n"},
        {{{Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_FALSE}},
         "   RAID 6 (VLQ) Status: Disabled\n"},
        {{{Controller::ATTR_NAME_IS_VLQ_SUPPORTED, "something else"}}, "   RAID 6 (VLQ) Status: Enabled\n"},
        {{{Controller::ATTR_NAME_VLQ_ENABLER_STATUS, Controller::ATTR_VALUE_VLQ_ENABLER_STATUS_OK}},
         "   RAID 6 (VLQ) Enabler Status: Enabled\n"},
        {{{Controller::ATTR_NAME_VLQ_ENABLER_STATUS, Controller::ATTR_VALUE_VLQ_ENABLER_STATUS_FAILED},
          {Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE}},
         "   RAID 6 (VLQ) Status: Enabled\n   RAID 6 (VLQ) Enabler Status: Disabled\n"},
    };
    for (const Case& test : cases) {
        const ControllerNode controller = bareController(test.attributes);
        EXPECT_EQ(detailLines(controller), std::string("   Slot: 1\n") + test.lines);
        root->UnpublishDevice(controller);
    }
}

TEST_F(ControllerViewTest, NvramChecksumStateOverridesTheStatusLine)
{
    // The published status is OK, so the status alone would report a healthy controller. The
    // checksum state has to take precedence over it.
    const ControllerNode backup = bareController({{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                                                  {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS,
                                                   Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP},
                                                  {Controller::ATTR_NAME_HBA_PORT, "1"}});
    EXPECT_EQ(detailLines(backup), expectedText("controller/nvram-backup.txt"));
    root->UnpublishDevice(backup);
    const ControllerNode failed = bareController({{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_NOT_OK},
                                                  {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS,
                                                   Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED}});
    EXPECT_EQ(detailLines(failed), "   Slot: 1\n   Controller Status: Not OK\n");
    root->UnpublishDevice(failed);
    // A checksum state other than backup or failed leaves the status line as it is, here OK.
    const ControllerNode other = bareController({{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                                                 {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"}});
    EXPECT_EQ(detailLines(other), "   Slot: 1\n   Controller Status: OK\n");
}

// Three controllers of one storage system in three chassis slots: each view lists the other
// two and the battery blocks of all three, in tree order.
TEST_F(ControllerViewTest, ControllersOfAStorageSystem)
{
    const StorageSystemNode box = addStorageSystem(root, "ss", "CSN1", {{Box::ATTR_NAME_BOX_NAME, "Lab C"}});
    // IO slots are counted from 0 in the attribute and from 1 in the text: a controller with IO
    // slot 0 is shown in chassis slot 1, one with IO slot 1 in chassis slot 2.
    const ControllerNode first = addController(box, "r1", {{Controller::ATTR_NAME_IO_SLOT, "0"},
                                                           {Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"},
                                                           {Controller::ATTR_NAME_BATTERY_PACK_COUNT, "1"},
                                                           {Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_OK}});
    // The second controller has a node name and a failed battery but no serial number; the third
    // has just its slot. The text for the others must cope with both levels of detail.
    addController(box, "r2", {{Controller::ATTR_NAME_IO_SLOT, "1"}, {Box::ATTR_NAME_NODE_NAME, "50014380000000B2"},
                              {Controller::ATTR_NAME_BRELLQUIST_INSTALLED, Controller::ATTR_VALUE_BRELLQUIST_INSTALLED_TRUE},
                              {Controller::ATTR_NAME_BATTERY_PACK_COUNT, "2"},
                              {Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_FAILED}});
    addController(box, "r3", {{Controller::ATTR_NAME_IO_SLOT, "2"}});
    EXPECT_EQ(detailLines(first), expectedText("controller/storage-system.txt"));
}

// What the information reads could not take is said under the controller, one line per
// controller command, the storage system's reads first and each command once; the command then
// fails. The surface-scan lines, which would stand in for an unread reply, are left out.
TEST_F(ControllerViewTest, ReadsThatGaveNothingAreSaidUnderTheController)
{
    using Operations::ReadFault;
    const StorageSystemNode box = addStorageSystem(root, "ss", "CSN1", {});
    // Command 0xC1 is marked on the storage system and again on the controller, each time with
    // another fault. The storage system is handled first and a command is reported once, so its
    // "the command failed" is printed and the controller's own fault for 0xC1 is not.
    Operations::markUnread(*box, 0x64, ReadFault::NOT_VALID);
    Operations::markUnread(*box, 0xC1, ReadFault::COMMAND_FAILED);
    const ControllerNode controller =
        addController(box, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}, {Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"}});
    Operations::markUnread(*controller, 0xC1, ReadFault::NOT_SENT);
    // A logical drive count of 1 would normally bring the surface scan lines. With command 0x70
    // unread they must vanish, because their default values would look like settings read from the
    // controller.
    Operations::markUnread(*controller, 0x70, ReadFault::CUT_SHORT);
    Operations::markUnread(*controller, 0x72, ReadFault::TIMED_OUT);
    const std::string lines =
        "   Could not read the controller parameters (controller command 0x64: the reply was not valid)\n"
        "   Could not read the cache status (controller command 0xC1: the command failed)\n"
        "   Could not read the surface analysis settings (controller command 0x70: the reply was cut short)\n"
        "   Could not read the monitor and performance delay (controller command 0x72: the command timed out)\n";
    // The error code is static and keeps its value between views. It is cleared before each view
    // so that the check after it speaks for that view alone.
    CError::m_nErrorCode = 0;
    EXPECT_EQ(detailLines(controller), "   Serial Number: R1\n   Chassis Serial Number: CSN1\n" + lines);
    EXPECT_EQ(CError::getErrorCode(), 1);
    CError::m_nErrorCode = 0;
    const std::string briefView = brief(controller);
    // The brief view names the same unread commands after its first line, in the same order as the
    // detailed view.
    EXPECT_EQ(briefView.substr(briefView.find('\n') + 1), lines);
    EXPECT_EQ(CError::getErrorCode(), 1);
    CError::m_nErrorCode = 0;
    // This is the control: with the same logical drive count and nothing marked unread, the scan
    // lines return with their defaults and the error code stays 0.
    const ControllerNode whole = addController(root, "c2", {{Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"}});
    EXPECT_EQ(detailLines(whole), "   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled\n");
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(ControllerViewTest, ControllerWithoutASlotListsNoOtherControllers)
{
    const StorageSystemNode box = addStorageSystem(root, "ss", "CSN1", {});
    const ControllerNode first = addController(box, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addController(box, "r2", {{Controller::ATTR_NAME_IO_SLOT, "1"}});
    // The first controller has no IO slot, so no list of other controllers is printed. The battery
    // heading for the second one still appears, with no lines below it since that controller
    // publishes no battery attribute.
    EXPECT_EQ(detailLines(first), "   Serial Number: R1\n   Chassis Serial Number: CSN1\n   Chassis Slot 2 Battery Info\n");
}

TEST_F(ControllerViewTest, RevisionLines)
{
    // One revision case. The family goes to the private store and nullptr leaves it out; lines is
    // the complete detailed text after the heading.
    struct Case {
        Attributes attributes;
        const char* family;
        const char* lines;
    };
    // The label is "RAID Stack Version" when the controller name or the private firmware family
    // calls for it, and "Firmware Version" otherwise. A build is joined with a hyphen, giving
    // 8.00-12; a build without a version still prints, as "-7". The option rom line has its own
    // spacing: there is no blank after the colon when a build follows, and one when it does not.
    const Case cases[] = {
        {{{Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN},
          {Controller::ATTR_NAME_FIRMWARE_VERSION, "8.00"},
          {Controller::ATTR_NAME_FIRMWARE_BUILD, "12"}},
         nullptr,
         "   RAID Stack Version: 8.00-12\n"},
        {{{Controller::ATTR_NAME_FIRMWARE_VERSION, "1.50"}}, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE,
         "   RAID Stack Version: 1.50\n"},
        {{{Controller::ATTR_NAME_FIRMWARE_VERSION, "6.40"}}, nullptr, "   Firmware Version: 6.40\n"},
        {{{Controller::ATTR_NAME_FIRMWARE_BUILD, "7"}, {Controller::ATTR_NAME_HARDWARE_REVISION, Controller::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN}},
         nullptr,
         "   Hardware Revision: Unknown\n   Firmware Version: -7\n"},
        {{{Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION, "2.10"}, {Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD, "3"}},
         nullptr,
         "   Quolve Option Rom FW Revision:2.10-3\n"},
        {{{Controller::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION, "2.10"}}, nullptr, "   Quolve Option Rom FW Revision: 2.10\n"},
        // A published attribute of the family's name does not count.
        {{{Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
          {Controller::ATTR_NAME_FIRMWARE_VERSION, "6.40"}},
         nullptr,
         "   Firmware Version: 6.40\n"},
    };
    for (const Case& test : cases) {
        // bareController is not used here, because its slot line would stand before the revision
        // lines and its controller name would clash with the name given in the first case.
        const ControllerNode controller = addController(root, "c1", test.attributes);
        if (test.family != nullptr) {
            publishPrivate(*controller, Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, test.family);
        }
        EXPECT_EQ(detailLines(controller), test.lines);
        root->UnpublishDevice(controller);
    }
}

TEST_F(ControllerViewTest, HostBusAdapterModeRevisionsAreReadFromThePrivateStore)
{
    // The same name holds 9.9 in the published store and 1.02 in the private one. The expected
    // text has 1.02, which proves where the line gets its value.
    const ControllerNode controller = addController(root, "c1", {{Controller::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV, "9.9"}});
    publishPrivate(*controller, Controller::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV, "1.02");
    // An empty value still counts as present: the line is printed with its label and no text after
    // it.
    controller->PublishPrivateAttribute(Core::PrivateAttribute(Controller::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV, Common::Any()));
    EXPECT_EQ(detailLines(controller), "   Quolve HBA Firmware Rev: \n   Quolve HBA Mode Option Rom Rev: 1.02\n");
}

TEST_F(ControllerViewTest, ScanSettingsWithoutLogicalDrives)
{
    // With a count of 0 just the scan priority and the schedule are printed. The rebuild priority,
    // scan mode, queue depth, cache ratio and read cache size are published too, so their absence
    // from the text is the real check.
    const ControllerNode controller = addController(
        root, "c1",
        {{Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"},
         {Controller::ATTR_NAME_REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
         {Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE"},
         {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, "4"},
         {Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, Controller::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE},
         {Controller::ATTR_NAME_QUEUE_DEPTH, Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
         {Controller::ATTR_NAME_CACHE_RATIO, "25/75"},
         {Controller::ATTR_NAME_CACHE_SIZE_READ, "1024"}});
    // A day is written as start, hyphen, then the rest. Monday has a start of 4 and no duration,
    // which gives "M:4-"; the days with neither are left with the bare hyphen.
    EXPECT_EQ(detailLines(controller),
              "   Surface Scan Priority: Idle\n   Surface Scan Schedule: SU:-,M:4-,T:-,W:-,TH:-,F:-,SA:-\n");
}

TEST_F(ControllerViewTest, SurfaceScanDelayAndMode)
{
    namespace C = Controller;
    const char* idle = C::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE;
    struct Case {
        Attributes attributes;
        const char* lines;
    };
    // Without the mode attribute the delay is 0 and the mode Disabled, even if a delay is
    // published. With the idle mode the extended delay goes first and is divided by 10 without
    // rounding: 150 gives 15, 25 gives 2, and 9 gives 0, which turns the mode to Disabled. The
    // plain delay is used just when there is no extended one and is printed as it stands: "00"
    // remains "00" and still counts as Idle. The aggressive mode ignores the delay.
    const Case cases[] = {
        {{}, "   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "15"}}, "   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}, {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "150"},
          {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3"}},
         "   Surface Scan Delay: 15 secs\n   Surface Scan Mode: Idle\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}, {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "25"}},
         "   Surface Scan Delay: 2 secs\n   Surface Scan Mode: Idle\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}, {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "9"}},
         "   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}, {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "15"}},
         "   Surface Scan Delay: 15 secs\n   Surface Scan Mode: Idle\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}, {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "00"}},
         "   Surface Scan Delay: 00 secs\n   Surface Scan Mode: Idle\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, idle}}, "   Surface Scan Delay: 0 secs\n   Surface Scan Mode: Disabled\n"},
        {{{C::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, C::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE},
          {C::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "15"}},
         "   Surface Scan Delay: Not Available\n   Surface Scan Mode: High\n"},
    };
    for (const Case& test : cases) {
        // The delay and mode lines need at least one logical drive, so the count of 1 is set for
        // all cases and the attributes of the case are added on top.
        const ControllerNode controller = addController(root, "c1", {{C::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"}});
        publishAll(*controller, test.attributes);
        EXPECT_EQ(detailLines(controller), test.lines);
        root->UnpublishDevice(controller);
    }
}

TEST_F(ControllerViewTest, TuningLinesFollowTheFirmwareCapabilityFlags)
{
    namespace C = Controller;
    // The flags of a case are put in the private store, one by one; lines is what they add after
    // the bus line, which is the same for all cases.
    struct Case {
        std::vector<std::pair<const char*, const char*>> flags;
        const char* lines;
    };
    // A flag opens its line just with the exact value for true: the false value and the same text
    // in lower case open nothing. RAID 1 write buffering needs two flags, one for the feature and
    // one for being able to configure it; either of them alone leaves the line out.
    const Case cases[] = {
        {{}, ""},
        {{{C::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, C::ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE}},
         "   Wait for Cache Room: True\n"},
        {{{C::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, C::ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_FALSE}}, ""},
        {{{C::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, "attr_value_firmware_can_wait_for_cache_room_true"}}, ""},
        {{{C::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
           C::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE}},
         "   Surface Analysis Inconsistency Notification: True\n"},
        {{{C::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, C::ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE}}, ""},
        {{{C::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
           C::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE}},
         ""},
        {{{C::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, C::ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE},
          {C::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
           C::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE}},
         "   Raid1 Write Buffering: False\n"},
    };
    for (const Case& test : cases) {
        // Published flags open nothing; the logical-drive test is false, so the first five
        // tuning lines stay out.
        const ControllerNode controller = addController(
            root, "c1",
            {{C::ATTR_NAME_WAIT_FOR_CACHE_ROOM, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
             {C::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION, "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE"},
             {C::ATTR_NAME_RAID1_WRITE_BUFFERING, "ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE"},
             {C::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, C::ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE},
             {C::ATTR_NAME_QUEUE_DEPTH, C::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
             {C::ATTR_NAME_BUS_TYPE, C::ATTR_VALUE_BUS_TYPE_SCSI},
             {C::ATTR_NAME_POST_PROMPT_TIMEOUT, "15"}});
        for (const auto& [flag, value] : test.flags) {
            publishPrivate(*controller, flag, value);
        }
        // The bus line comes from a published attribute and needs no flag. The published queue
        // depth and prompt timeout add nothing here, which is why the text can be compared as a
        // whole.
        EXPECT_EQ(detailLines(controller), std::string("   Bus Interface: SCSI\n") + test.lines);
        root->UnpublishDevice(controller);
    }
}

TEST_F(ControllerViewTest, TuningLinesWithLogicalDrives)
{
    // A count of 3 opens the tuning lines that the previous test keeps shut. The values complement
    // those of the full view: there the delay is 0 and the prompt timeout 15, here the delay is 30
    // and the timeout 0.
    const ControllerNode controller = addController(root, "c1",
                                                    {{Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3"},
                                                     {Controller::ATTR_NAME_MNP_DELAY, "30"},
                                                     {Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
                                                      "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
                                                     {Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_PCI},
                                                     {Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "0"}});
    EXPECT_EQ(detailLines(controller), expectedText("controller/tuning.txt"));
}

TEST_F(ControllerViewTest, CacheSizesOfASplitCacheWithoutLogicalDrives)
{
    namespace C = Controller;
    struct Case {
        const char* name;
        const char* splitCache;
        bool sized;
    };
    // The read and write sizes need both conditions: one of the two controller names and a split
    // cache. The third case fails on the cache and the last one on the name.
    const Case cases[] = {
        {C::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI, C::ATTR_VALUE_HAS_SPLITCACHE_TRUE, true},
        {C::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI, C::ATTR_VALUE_HAS_SPLITCACHE_TRUE, true},
        {C::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI, C::ATTR_VALUE_HAS_SPLITCACHE_FALSE, false},
        {C::ATTR_VALUE_CONTROLLER_NAME_TUVELL, C::ATTR_VALUE_HAS_SPLITCACHE_TRUE, false},
    };
    for (const Case& test : cases) {
        const ControllerNode controller = addController(root, "c1",
                                                        {{C::ATTR_NAME_CONTROLLER_NAME, test.name},
                                                         {C::ATTR_NAME_HAS_SPLITCACHE, test.splitCache},
                                                         {C::ATTR_NAME_CACHE_RATIO, "25/75"},
                                                         {C::ATTR_NAME_CACHE_SIZE_READ, "2048"},
                                                         {C::ATTR_NAME_CACHE_SIZE_WRITE, "4096"},
                                                         {C::ATTR_NAME_CACHE_SIZE_TOTAL, "8192"}});
        const std::string lines = detailLines(controller);
        EXPECT_EQ(lines.find("Read Cache Size: ") != std::string::npos, test.sized) << test.name << lines;
        EXPECT_EQ(lines.find("Write Cache Size: ") != std::string::npos, test.sized) << test.name;
        // The ratio is published in every case but must stay out, since there are no logical
        // drives. The total is printed in every case, whatever the name or the split cache.
        EXPECT_EQ(lines.find("Cache Ratio: "), std::string::npos);
        EXPECT_NE(lines.find("Total Cache Memory Available: "), std::string::npos);
        root->UnpublishDevice(controller);
    }
}

TEST_F(ControllerViewTest, CacheLinesWithLogicalDrives)
{
    // With a logical drive present the cache lines that the previous test keeps out can appear.
    // Status and state are published together, as are the read size and the memory size, while no
    // write size or total is given.
    const ControllerNode controller = addController(
        root, "c1",
        {{Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"},
         {Controller::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
         {Controller::ATTR_NAME_CACHE_STATE, "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"},
         {Controller::ATTR_NAME_CACHE_RATIO, "10% Read / 90% Write"},
         {Controller::ATTR_NAME_CACHE_SIZE_READ, "2048"},
         {Controller::ATTR_NAME_CONTROLLER_MEMORY_SIZE, "4096"},
         {Interface::StorageMod::LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE, "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"}});
    EXPECT_EQ(detailLines(controller), expectedText("controller/cache.txt"));
}

TEST_F(ControllerViewTest, BatteryLines)
{
    namespace C = Controller;
    using FailedList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;
    // Failed batteries are numbered from 0 in the attribute and from 1 in the text, so the entries
    // 0 and 2 print as Battery 1 and Battery 3, one line each.
    FailedList failed;
    failed.push_back(Core::AttributeValue(static_cast<unsigned char>(0)));
    failed.push_back(Core::AttributeValue(static_cast<unsigned char>(2)));
    const ControllerNode listed = addController(root, "c1", {{C::ATTR_NAME_BATTERY_PACK_COUNT, "0"},
                                                             {C::ATTR_NAME_BATTERY_STATUS, C::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED}});
    listed->PublishAttribute(Core::Attribute(C::ATTR_NAME_BATTERY_FAILED_LIST, Core::AttributeValue(failed)));
    EXPECT_EQ(detailLines(listed), "   Battery/Capacitor Count: 0\n   Battery/Capacitor Status: Recharging\n"
                                   "   Failed Battery Location: Battery 1\n   Failed Battery Location: Battery 3\n");
    root->UnpublishDevice(listed);
    const ControllerNode single = addController(root, "c1", {{C::ATTR_NAME_BATTERY_PACK_COUNT, "00"},
                                                             {C::ATTR_NAME_BRELLQUIST_INSTALLED, C::ATTR_VALUE_BRELLQUIST_INSTALLED_FALSE}});
    // The failed list is a single number here and not a list. No failed battery line is expected
    // from it, and the view must not break on the other type. The count "00" is printed as
    // published, not turned into a number first.
    single->PublishAttribute(Core::Attribute(C::ATTR_NAME_BATTERY_FAILED_LIST, Core::AttributeValue(std::uint32_t{1})));
    EXPECT_EQ(detailLines(single), "   Cache Backup Power Source: Batteries\n   Battery/Capacitor Count: 00\n");
}

// A state that has no words of its own shows its display text, never "OK".
TEST_F(ControllerViewTest, UnrecognisedBatteryStatusShowsItsDisplayText)
{
    // The value belongs to the general status texts and not to the battery ones, so it meets none
    // of the special wordings such as "Recharging".
    const ControllerNode controller =
        addController(root, "c1", {{Controller::ATTR_NAME_BATTERY_STATUS, "ATTR_VALUE_STATUS_DEGRADED"}});
    EXPECT_EQ(detailLines(controller), "   Battery/Capacitor Status: Degraded\n");
}

TEST_F(ControllerViewTest, AdapterCablingPairingSpareModeAndTemperatures)
{
    const DevicePtr adapter = addHostBusAdapter(root, "h9", "9");
    const DevicePtr other = attach(root, new Scripted<Schema::HostBusAdapter>("h8", 1u), {{StorageMod::HostBusAdapter::ATTR_NAME_SLOT, "8"}});
    const ControllerNode controller = addController(root, "c1", {{Controller::ATTR_NAME_HBA_PORT, "2"}});
    // The controller is linked to two adapters, h9 in slot 9 and h8 in slot 8, so the expected
    // text also settles what happens when there is more than one.
    associate(controller, Controller::ASSOCIATION_INTERCONNECT_PATH, {adapter, other});
    const Attributes badCabling = {{Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED}};
    // Three enclosures report cabling that is not recommended, and e3 sits inside e2. The expected
    // text therefore fixes how nested enclosures are treated; e4 reports a good state and serves
    // as the control.
    addEnclosure(controller, "e1", 1, "S1", badCabling);
    const DevicePtr nesting = addEnclosure(controller, "e2", 2, "S2", badCabling);
    addEnclosure(nesting, "e3", 3, "S3", badCabling);
    addEnclosure(controller, "e4", 4, "S4", {{Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK}});
    // This paired controller has no serial number, unlike the one in the full view.
    attach(controller, new Scripted<Schema::PairedController>("p1"),
           {{Paired::ATTR_NAME_PAIRING_STATUS, Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED}});
    // The setting is enabled but the attribute for support is absent, the reverse of the next
    // test, where support is present and the setting is missing.
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    controller->PublishPrivateAttribute(Core::PrivateAttribute(Controller::ATTR_NAME_CACHE_MODULE_TEMPERATURE, Common::Any()));
    EXPECT_EQ(detailLines(controller), expectedText("controller/adapter.txt"));
}

TEST_F(ControllerViewTest, SpareActivationModes)
{
    const ControllerNode controller = addController(root, "c1", {});
    // Support is published without a setting. The mode line then falls back to activation on drive
    // failure instead of being left out.
    publishPrivate(*controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
    EXPECT_EQ(detailLines(controller), "   Spare Mode: Activate on drive failure\n");
}

// A controller outside any tree: standing by in its chassis slot, it has no brief line, and
// its detailed view stands alone.
TEST_F(ControllerViewTest, ControllerWithoutParent)
{
    // The controller is constructed directly, because addController would hang it on a parent.
    // Code that looks for a storage system or for neighbours finds no parent to start from.
    const DevicePtr controller(new Scripted<Schema::ArrayController>("c0", 0u, std::uint8_t{0}, std::uint16_t{32},
                                                                      std::uint16_t{128}, Common::string("c0")));
    publishAll(*controller, {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "P0"},
                             {Controller::ATTR_NAME_IO_SLOT, "0"},
                             {Controller::ATTR_NAME_REDUNDANT_STATE, Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY},
                             {Controller::ATTR_NAME_BATTERY_PACK_COUNT, "1"}});
    EXPECT_EQ(brief(controller), "");
    // No controller name is published, so the heading is "Unknown Controller". IO slot 0 appears
    // as chassis slot 1 in both places, and the battery lines are indented three columns deeper
    // than usual because they stand under a chassis slot heading.
    EXPECT_EQ(detail(controller), "Unknown Controller\n   Serial Number: P0\n   Redundancy State: Standby\n   Chassis Slot: 1\n"
                                  "   Chassis Slot 1 Battery Info\n      Cache Backup Power Source: Batteries\n"
                                  "      Battery/Capacitor Count: 1\n");
}

} // namespace

namespace {

// Shows a controller through the show operation itself, where the flags decide which form is used.
// The base class constructs the view directly and so cannot check that choice.
class ControllerViewModeTest : public ControllerViewTest {
protected:
    std::string showController(const ShowFlags& flags, const DevicePtr& controller)
    {
        CShowOp op = show(flags);
        op.showArrayController(controller);
        return takePrinted();
    }
};

// The ssdinfo form names the controller on a line of its own, except in the summary.
TEST_F(ControllerViewModeTest, SolidStateDriveFormsHaveOnlyTheirHeading)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    ShowFlags flags;
    flags.ssdInfo = true;
    flags.detail = true;
    // rfind with start position 0 can match at the very beginning alone, so this tests that the
    // output starts with the heading line. What follows it is left open.
    EXPECT_EQ(showController(flags, controller).rfind("Vantis Tuvell in Slot 1\n", 0), 0u);
    flags.detail = false;
    // The summary form is asked for with ssdInfo still set, so it is the summary flag that must
    // suppress the name.
    flags.ssdInfoSummary = true;
    EXPECT_EQ(showController(flags, controller).find("Vantis Tuvell in Slot 1"), std::string::npos);
}

TEST_F(ControllerViewModeTest, DetailAndBriefForms)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    EXPECT_EQ(showController(detailed(), controller), "Vantis Tuvell in Slot 1\n   Slot: 1\n   Serial Number: P1\n");
    // The 19 blanks are the 17 that pad the name of 23 characters to 40, plus the two that
    // separate it from the parenthesis. The 12 blanks fill the serial number to its width of 14.
    EXPECT_EQ(showController(ShowFlags(), controller), "Vantis Tuvell in Slot 1" + std::string(19, ' ') + "(sn: P1" +
                                                           std::string(12, ' ') + ")\n");
}

// Embedded mode (ZAMCLI exactly "TRUE") ends the detailed view with the boot lines; its
// output goes to the page buffer.
TEST_F(ControllerViewModeTest, BootLinesInEmbeddedModeOnly)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    // The primary volume id consists of zeros and is shown as None. The secondary id equals the
    // one given to ld1 below, so it is resolved to the name logicaldrive 1 instead of being
    // printed as an id.
    publishAll(*controller, {{Controller::ATTR_NAME_IS_BOOT_CONTROLLER, "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
                             {Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY, "00000000000000000000000000000000"},
                             {Controller::ATTR_NAME_BOOT_VOLUME_SECONDARY, "600508B1001C0001"}});
    addLogicalDrive(addArray(controller, "A", 0, "A"), "ld1", 0, "600508B1001C0001");
    const char* boot = "   Boot Controller: True\n   Primary Boot Volume: None\n   Secondary Boot Volume: logicaldrive 1\n";
    // Lower case and a trailing blank must both leave embedded mode off, which rules out a
    // comparison that ignores case or trims the value.
    for (const char* value : {"true", "TRUE ", "TRUE"}) {
        setenv("ZAMCLI", value, 1);
        CLIPrinter::m_pSS.str("");
        std::string printed = showController(detailed(), controller);
        // Output goes to the page buffer in embedded mode and to the normal stream otherwise.
        // Joining the two lets one check serve all three values; the buffer was emptied before the
        // call so that nothing older is counted.
        printed += CLIPrinter::m_pSS.str();
        // The variable belongs to the whole process, so it is removed before the check and cannot
        // switch later tests into embedded mode.
        unsetenv("ZAMCLI");
        const bool embedded = std::string(value) == "TRUE";
        // This asks whether the output ends with the boot lines. The length is compared first
        // because the subtraction is unsigned: for a shorter output it would wrap to a huge
        // position, and compare would throw.
        EXPECT_EQ(printed.size() >= std::strlen(boot) && printed.compare(printed.size() - std::strlen(boot), std::string::npos, boot) == 0,
                  embedded)
            << value << printed;
    }
    // The last round leaves its page in the static buffer, so it is emptied for the tests that run
    // afterwards.
    CLIPrinter::m_pSS.str("");
}

} // namespace
