/*
 * Checks the text pieces a show operation is built from: single attribute lines, headings printed
 * on change, and the flags its constructor takes. The fixture hangs one drive under one local
 * controller; a test makes a CShowOp with show(), calls one of its printing methods and compares
 * what takePrinted() hands back. Headings depend on state kept in the operation, m_sLastHeader, so
 * the order of calls on one CShowOp matters and several tests reuse one on purpose. Unread marks
 * are put on devices before the heading is printed, since the heading reports them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/show/DriveViewNames.h"
#include "commands/TolkTraits.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;

// One drive at port 1I, box 1, bay 3. Its serial number has blanks at both ends and its model
// holds two members joined by *-*, which the trimming and compound cases below rely on.
class ShowLinesTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called by name before devices are
        // added.
        DriveViewFixture::SetUp();
        controller = addLocalController(root, "c1", "1", "P1");
        drive = addDrive(controller, "d1", 0, "1I", "1", "3", Drive::ATTR_VALUE_DRIVE_TYPE_DATA,
                         {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK},
                          {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "  SN42  "},
                          {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "first*-*second"}});
    }

    ControllerNode controller;
    DevicePtr drive;
};

TEST_F(ShowLinesTest, AttributeLinePiecesFollowLevelLabelTextSuffixAndWidth)
{
    // One call of printAttributeLine and the exact text it must give. A level is worth three
    // blanks in front of the label, and width is the least length of the printed piece, filled
    // with blanks at the end.
    struct Case {
        const char* attribute;
        const char* label;
        const char* suffix;
        unsigned level;
        unsigned width;
        const char* printed;
    };
    // Worked widths: bay 3 alone is one character, so width 6 adds five blanks, while ":bay 3" is
    // already six long and gets none. "Box: 1" with its line end is seven, so width 9 adds two.
    const std::vector<Case> cases{
        {Drive::ATTR_NAME_STATUS, "Status: ", "\n", 2, 0, "      Status: OK\n"},
        {Drive::ATTR_NAME_BAY, "", "", 0, 6, "3     "},
        {Drive::ATTR_NAME_BAY, ":bay ", "", 0, 6, ":bay 3"},
        {Drive::ATTR_NAME_BOX, "", ":", 1, 0, "   1:"},
        // The width counts the suffix too: the blanks follow the line end.
        {Drive::ATTR_NAME_BOX, "Box: ", "\n", 0, 9, "Box: 1\n  "},
        // The display text is trimmed at both ends.
        {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "Serial Number: ", "\n", 3, 0, "         Serial Number: SN42\n"},
        // A compound value prints one piece per member, each with the whole prefix.
        {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "Model: ", "\n", 1, 0, "   Model: first\n   Model: second\n"},
        // A missing attribute prints nothing, not even its label or its line end.
        {Drive::ATTR_NAME_SCSI_ID, "SCSI ID: ", "\n", 2, 4, ""},
    };
    CShowOp showOp = show();
    for (const Case& item : cases) {
        // The output is taken after each case, so a piece left over from one case would show up in
        // the next comparison.
        showOp.printAttributeLine(drive, item.attribute, item.label, item.suffix, item.level, item.width);
        EXPECT_EQ(takePrinted(), item.printed) << item.attribute << " " << item.label;
    }
}

TEST_F(ShowLinesTest, AnAttributeOfTheStorageSystemAboveTheDeviceIsItsOwn)
{
    // The port is published on the storage system only and the drive gets an empty one, so the 2E
    // in the output can only have been found by looking upward from the drive.
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {{Drive::ATTR_NAME_PORT, "2E"}});
    const DevicePtr remoteDrive = addDrive(storageSystem, "z1", 0, "", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    show().printAttributeLine(remoteDrive, Drive::ATTR_NAME_PORT, "Port: ", "\n", 0, 0);
    EXPECT_EQ(takePrinted(), "Port: 2E\n");
}

TEST_F(ShowLinesTest, ADisabledPrinterPrintsNoAttributeLine)
{
    CShowOp showOp = show();
    // The first test prints this same status line from the same drive, so an empty result here
    // comes from the switched-off printer and not from a missing attribute.
    showOp.m_printer.m_enabled = false;
    showOp.printAttributeLine(drive, Drive::ATTR_NAME_STATUS, "Status: ", "\n", 0, 0);
    EXPECT_EQ(takePrinted(), "");
}

TEST_F(ShowLinesTest, AHeadingIsReturnedOnlyWhenItChanges)
{
    struct Step {
        const char* heading;
        const char* returned;
    };
    // The steps run in order against one operation. An empty heading returns nothing and is not
    // remembered, so Controller One right after it still counts as unchanged. Only the latest
    // heading is compared: once Controller Two has come between, Controller One is returned again.
    const std::vector<Step> steps{
        {"Controller One", "Controller One\n"}, {"Controller One", ""},
        {"", ""},                               {"Controller One", ""},
        {"Controller Two", "Controller Two\n"}, {"Controller One", "Controller One\n"},
    };
    CShowOp showOp = show();
    for (const Step& step : steps) {
        EXPECT_EQ(showOp.headerIfChanged(step.heading), step.returned) << step.heading;
    }
    EXPECT_EQ(showOp.m_sLastHeader, "Controller One");
}

// A storage system whose box name could not be read goes by its chassis serial number, and its
// heading says the reads its name rests on that gave nothing; one whose box name was read goes
// by that name, and its heading says nothing of those reads.
TEST_F(ShowLinesTest, AStorageSystemsHeadingSaysTheReadsOfItsNameOnlyWhileItsBoxNameIsUnread)
{
    namespace Box = Interface::StorageMod::StorageSystem;
    // The two storage systems differ only in the box name, and both get the same failed read
    // below, so the extra line under the second heading is due to the unread name alone.
    const StorageSystemNode named = addStorageSystem(
        root, "named", "CSN1",
        {{Box::ATTR_NAME_STORAGE_SYSTEM_NAME, Box::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH}, {Box::ATTR_NAME_BOX_NAME, "Lab C"}});
    const StorageSystemNode unnamed =
        addStorageSystem(root, "unnamed", "CSN2", {{Box::ATTR_NAME_STORAGE_SYSTEM_NAME, Box::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH}});
    for (const StorageSystemNode& box : {named, unnamed})
        Operations::markUnread(*box, IdentifyControllerTrait::OPCODE, Operations::ReadFault::COMMAND_FAILED);
    CShowOp showOp = show();
    showOp.printHeadingIfChanged(addController(named, "r1", {}));
    EXPECT_EQ(takePrinted(), "Zoq Malvorth in Lab C\n");
    // The same operation is used again. The second heading is printed because its text differs
    // from the remembered one.
    showOp.printHeadingIfChanged(addController(unnamed, "r2", {}));
    EXPECT_EQ(takePrinted(),
              "Zoq Malvorth in CSN2\n   Could not read the controller identification (controller command 0x11: the command failed)\n");
}

// A controller with a cache problem is held back from the views, so the heading of its devices
// says when its cache status, or its storage system's, could not be read.
TEST_F(ShowLinesTest, AHeadingSaysTheControllersUnreadCacheStatus)
{
    CShowOp showOp = show();
    showOp.printHeadingIfChanged(drive);
    // The heading without marks is kept as a base, so the later comparison shows that the unread
    // line is added behind it and nothing else changes.
    const std::string heading = takePrinted();
    Operations::markUnread(*controller, SenseControllerCacheConfigStatusTrait::OPCODE, Operations::ReadFault::CUT_SHORT);
    // The surface status is marked unread as well, yet the expected text has only the cache status
    // line: this second mark must add no line of its own.
    Operations::markUnread(*controller, SenseSurfaceStatusTrait::OPCODE, Operations::ReadFault::CUT_SHORT);
    // The controller is the same as before, so the remembered heading is cleared to have it
    // printed again.
    showOp.m_sLastHeader.clear();
    showOp.printHeadingIfChanged(drive);
    EXPECT_EQ(takePrinted(), heading + "   Could not read the cache status (controller command 0xC1: the reply was cut short)\n");
    const StorageSystemNode box = addStorageSystem(root, "box", "CSN1", {});
    const DevicePtr remote = addController(box, "r1", {});
    // The mark sits on the storage system, not on the remote controller, and the heading of a
    // drive below that controller must still report it.
    Operations::markUnread(*box, SenseControllerCacheConfigStatusTrait::OPCODE, Operations::ReadFault::COMMAND_FAILED);
    showOp.printHeadingIfChanged(addDrive(remote, "d2", 0, "1E", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA, {}));
    EXPECT_TRUE(takePrinted().ends_with("   Could not read the cache status (controller command 0xC1: the command failed)\n"));
}

TEST_F(ShowLinesTest, TheConfigurationTreeReturnsAndRemembersNoHeading)
{
    ShowFlags flags;
    flags.configTree = true;
    CShowOp showOp = show(flags);
    // In tree mode even a first, new heading comes back empty, and m_sLastHeader stays empty, so
    // nothing is stored that a later comparison could use.
    EXPECT_EQ(showOp.headerIfChanged("Controller One"), "");
    EXPECT_EQ(showOp.headerIfChanged("Controller Two"), "");
    EXPECT_EQ(showOp.m_sLastHeader, "");
}

TEST_F(ShowLinesTest, TheThirdAndFourthConstructorArgumentsAreTheSspAndTreeFlags)
{
    std::ostringstream stream;
    // The flags are plain bools in a row, so exchanging two of them still compiles. Setting only
    // the fourth and then only the third tells the tree flag and the SSP flag apart.
    const CShowOp treeOnly(false, &stream, false, true, false, false, true, false, false, false, false, false);
    EXPECT_TRUE(treeOnly.m_bConfigTree);
    EXPECT_FALSE(treeOnly.m_bSSP);
    const CShowOp sspOnly(false, &stream, true, false, false, false, true, false, false, false, false, false);
    EXPECT_TRUE(sspOnly.m_bSSP);
    EXPECT_FALSE(sspOnly.m_bConfigTree);
    // After the third and fourth, the seventh argument is the only false one, matching
    // m_bArrayBlankLineDone as the one field below expected to be false. The remembered texts take
    // no argument and start empty.
    const CShowOp rest(true, &stream, false, false, true, true, false, true, true, true, true, true);
    EXPECT_TRUE(rest.m_bDetail && rest.m_bLogicalDriveBlankLineDone && rest.m_bPhysicalDriveBlankLineDone &&
                rest.m_bOtherBlankLineDone && rest.m_bPhysicalView && rest.m_bSSDInfo && rest.m_bSSDInfoSummary &&
                rest.m_bShowConfig);
    EXPECT_FALSE(rest.m_bArrayBlankLineDone);
    EXPECT_TRUE(rest.m_sTargetArrayLabel.empty() && rest.m_sLastHeader.empty() && rest.m_sLastArray.empty() &&
                rest.m_sLastEnclosure.empty());
}

TEST_F(ShowLinesTest, ACopyCarriesTheRememberedHeadingsOn)
{
    CShowOp showOp = show();
    showOp.headerIfChanged("Controller One");
    // The copy takes over the remembered heading, so repeating it returns nothing, and it writes
    // to the same stream, which is why takePrinted() sees the box number it prints.
    CShowOp copy(showOp);
    EXPECT_EQ(copy.headerIfChanged("Controller One"), "");
    copy.printAttributeLine(drive, Drive::ATTR_NAME_BOX, "", "", 0, 0);
    EXPECT_EQ(takePrinted(), "1");
}

} // namespace
