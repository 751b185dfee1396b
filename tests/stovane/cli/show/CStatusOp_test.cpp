/*
 * Checks the status lines that CStatusOp writes for controllers, arrays, logical drives, physical
 * drives, spares and enclosures. A test builds devices in a tree, leaves out or alters single
 * attributes, and passes the devices to showStatus, which imitates one whole command and returns
 * its output. Beyond the wording, the tests pin what is remembered during a command: a spare
 * already printed and an unread cache status already reported are not repeated, even though the
 * operation is copied between devices. A new command starts with an empty memory.
 */
#include "cli/show/CStatusOp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/PresentationModNames.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/PairedController.h"
#include "tests/stovane/cli/TargetTestTree.h"
#include "tests/stovane/cli/show/ExpectedText.h"

namespace {

using namespace TargetTest;
using ShowTest::expectedText;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Paired = Interface::StorageMod::PairedController;

// A key of the display-text table whose text is empty.
constexpr char BLANK_KEY[] = "ATTR_NAME_ARRAY_TYPE";

// Builds the devices and runs the command for the status tests. Its two add helpers keep the
// device descriptions short, so that a test shows just the attributes that matter to it.
class StatusTest : public TreeFixture {
protected:
    // One "show status" command over the devices: the empty line, each device, the empty line.
    std::string showStatus(std::initializer_list<DevicePtr> devices)
    {
        // The operation is created inside the function, so each call to showStatus is a command of
        // its own and nothing printed in an earlier call suppresses a line in this one.
        CStatusOp status(&std::cout);
        std::cout << "\n";
        for (const DevicePtr& device : devices) {
            // Each device is handled by a new copy, the way an algorithm that takes its function
            // object by value would do it. What the operation remembers must therefore be shared
            // between copies; if a copy kept its own record, a spare given twice would be printed
            // twice.
            CStatusOp copy = status;
            copy(device);
        }
        std::cout << "\n";
        return takeOutput();
    }

    DevicePtr addPaired(const DevicePtr& parent, const std::string& label, const char* pairingStatus)
    {
        return attach(parent, new Scripted<Schema::PairedController>(label), {{Paired::ATTR_NAME_PAIRING_STATUS, pairingStatus}});
    }

    DevicePtr addDriveOf(const DevicePtr& controller, const std::string& label, std::uint16_t number, const std::string& port,
                         const std::string& bay, Attributes attributes)
    {
        // Box 1 and the data drive type are fixed here. A drive made this way becomes a spare in
        // these tests through an association added later, not through its type.
        return addDrive(controller, label, number, port, "1", bay, Drive::ATTR_VALUE_DRIVE_TYPE_DATA, attributes);
    }
};

TEST_F(StatusTest, ControllerBlockShowsControllerCacheBatteryAndFirstPairedController)
{
    const ControllerNode full = addLocalController(root, "c1", "1", "P1");
    // The controller carries a pairing status of its own that differs from those of p1 and p2, so
    // the expected text can tell which of the three was used.
    publishAll(*full, {{Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                       {Controller::ATTR_NAME_CACHE_STATUS, Controller::ATTR_VALUE_STATUS_OK},
                       {Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED},
                       {Paired::ATTR_NAME_PAIRING_STATUS, Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_UNKNOWN_REASON}});
    // Depth first: the paired controller below the first child comes before a later child.
    addPaired(addEnclosure(full, "e1", 1, "S1"), "p1", Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED);
    // p2 hangs directly on the controller but was added after the enclosure that holds p1. A
    // search level by level would reach p2 first.
    addPaired(full, "p2", Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_NOT_INSTALLED);
    // This controller has a status but no cache or battery status, which shows what the block
    // looks like when those parts are absent.
    const ControllerNode bare = addLocalController(root, "c2", "2", "P2");
    publish(*bare, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
    // Here the controller status itself is absent, and the cache status is present but its display
    // text is empty. That is a different case from a cache status that was never published.
    const ControllerNode blankCache = addLocalController(root, "c3", "3", "P3");
    publishAll(*blankCache, {{Controller::ATTR_NAME_CACHE_STATUS, BLANK_KEY}});
    EXPECT_EQ(showStatus({full, bare, blankCache}), expectedText("status/controllers.txt"));
}

TEST_F(StatusTest, ArrayAndLogicalDriveLines)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr array = addArray(controller, "A", 0, "A");
    publish(*array, StorageMod::Array::ATTR_NAME_STATUS, StorageMod::Array::ATTR_VALUE_STATUS_OK);
    const DevicePtr unlabelled = addArray(controller, "B", 1, "B");
    // addArray publishes the label, so it has to be taken away again to get an array without one.
    unlabelled->UnpublishAttribute(Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL);
    // The drives from ld1 to ld5 share this size and RAID level, so their lines can differ only
    // through number, status and progress. ld6 below gets neither attribute.
    const Attributes geometry = {{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, "143305920"},
                                 {LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_5}};
    const DevicePtr ok = addLogicalDrive(array, "ld1", 0, "ID1", geometry);
    publish(*ok, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_OK);
    const DevicePtr expanding = addLogicalDrive(array, "ld2", 1, "ID2", geometry);
    // The percentage has a fraction, so the expected text also fixes how 44.6 is shown. The next
    // drive has the same status without any percentage.
    publishAll(*expanding, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_EXPANDING},
                            {LogicalDrive::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "44.6"}});
    const DevicePtr expandingWithoutProgress = addLogicalDrive(array, "ld3", 2, "ID3", geometry);
    publish(*expandingWithoutProgress, LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_EXPANDING);
    const DevicePtr recovering = addLogicalDrive(array, "ld4", 3, "ID4", geometry);
    // Recovery has its progress in the rebuild percentage, not in the expand percentage used for
    // ld2.
    publishAll(*recovering, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RECOVERING},
                             {LogicalDrive::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "12"}});
    const DevicePtr erasing = addLogicalDrive(array, "ld5", 4, "ID5", geometry);
    // An erase is described by two attributes besides the status: the erase state and a
    // percentage, published under the expand name.
    publishAll(*erasing, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
                          {LogicalDrive::ATTR_NAME_ERASE_STATUS, LogicalDrive::ATTR_VALUE_ERASE_STATUS_ERASING},
                          {LogicalDrive::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "50"}});
    const DevicePtr bare = addLogicalDrive(array, "ld6", 5, "ID6");
    EXPECT_EQ(showStatus({array, unlabelled, ok, expanding, expandingWithoutProgress, recovering, erasing, bare}),
              expectedText("status/arrays-and-logical-drives.txt"));
}

TEST_F(StatusTest, PhysicalDriveAddressForms)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const Attributes ok = {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}, {Drive::ATTR_NAME_TOTAL_BLOCKS, "585937500"}};
    const DevicePtr ported = addDriveOf(controller, "d1", 0, "1I", "3", ok);
    // An empty port and, on the next drive, the special unknown value are two ways of having no
    // usable port. Both still have box and bay.
    const DevicePtr unported = addDriveOf(controller, "d2", 1, "", "4", ok);
    const DevicePtr unknownPort = addDriveOf(controller, "d3", 2, Drive::ATTR_VALUE_PORT_UNKNOWN, "5", ok);
    const DevicePtr sizeless = addDriveOf(controller, "d4", 3, "2I", "6", {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}});
    // This drive is built directly because addDriveOf would give it a port, box and bay. It has a
    // SCSI bus and id instead, which calls for the other form of address.
    const DevicePtr parallel = attach(controller, new Scripted<Schema::PhysicalDrive>("y1", 0u, std::uint16_t{4}, 9u),
                                      {{Drive::ATTR_NAME_SCSI_BUS, "0"}, {Drive::ATTR_NAME_SCSI_ID, "5"},
                                       {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    EXPECT_EQ(showStatus({ported, unported, unknownPort, sizeless, parallel}), expectedText("status/physical-drives.txt"));
}

TEST_F(StatusTest, EachSpareOncePerCommand)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr array = addArray(controller, "A", 0, "A");
    const Attributes ok = {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}};
    const DevicePtr spare = addDriveOf(controller, "s1", 0, "1I", "1", ok);
    const DevicePtr active = addDriveOf(controller, "s2", 1, "1I", "2",
                                        {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK},
                                         {Drive::ATTR_NAME_IS_ACTIVE_SPARE, Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE}});
    const DevicePtr data = addDriveOf(controller, "d1", 2, "1I", "3", ok);
    for (const DevicePtr& drive : {spare, active}) {
        // The association with an array is what makes a drive a spare. The data drive gets none,
        // so it acts as the control in the sequence below.
        associate(drive, Drive::ASSOCIATION_SPARE_DRIVE, {array});
    }
    // The repeats are spread out: other devices stand between the first and the second showing of
    // the spare, so remembering just the previous device would not be enough.
    EXPECT_EQ(showStatus({spare, data, spare, active, data, active}), expectedText("status/spares-once.txt"));
    // The next command starts with no spare printed.
    EXPECT_EQ(showStatus({spare}), "\n   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, ??? GB, spare): OK\n\n");
}

// A controller with a cache problem is held back from the views: before the first status line of
// its devices the view says, once a command, that its cache status could not be read.
TEST_F(StatusTest, TheUnreadCacheStatusIsSaidOnceBeforeTheControllersDevices)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const Attributes ok = {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}};
    const DevicePtr first = addDriveOf(controller, "d1", 0, "1I", "1", ok);
    const DevicePtr second = addDriveOf(controller, "d2", 1, "1I", "2", ok);
    // The mark is set on the controller, while the command is given its drives alone. The view has
    // to go from the drive to its controller to find the unread command.
    Operations::markUnread(*controller, 0xC1, Operations::ReadFault::NOT_VALID);
    EXPECT_EQ(showStatus({first, second}),
              "\n   Could not read the cache status (controller command 0xC1: the reply was not valid)\n"
              "   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, ??? GB): OK\n"
              "   physicaldrive 1I:1:2 (port 1I:box 1:bay 2, ??? GB): OK\n\n");
    // Both drives were printed normally, yet the command must end with an error code because part
    // of the information was not read.
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// Two spares outside the tree carry no unique id; each is still its own drive.
TEST_F(StatusTest, SparesWithoutUniqueIdAreBothPrinted)
{
    const DevicePtr array = addArray(root, "A", 0, "A");
    std::vector<DevicePtr> spares;
    for (const char* bay : {"7", "8"}) {
        // The drives are constructed without being attached to a parent, which is why they have no
        // unique id. An identity based on the id alone would take the second for a repeat of the
        // first.
        DevicePtr spare(new Scripted<Schema::PhysicalDrive>(std::string("s") + bay, 0u, std::uint16_t{0}, 9u));
        publishAll(*spare, {{Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_BAY, bay}, {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
        associate(spare, Drive::ASSOCIATION_SPARE_DRIVE, {array});
        // This guards the premise of the test. If the drives ever gained a unique id, the checks
        // below would still pass without testing the case they are meant for.
        ASSERT_FALSE(spare->HasAttribute(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
        spares.push_back(spare);
    }
    // The third device is the first spare again. It must be suppressed although it has no id,
    // while the spare in bay 8 must not be mistaken for it.
    EXPECT_EQ(showStatus({spares[0], spares[1], spares[0]}),
              "\n   physicaldrive 1:7 (box 1:bay 7, ??? GB, spare): OK\n"
              "   physicaldrive 1:8 (box 1:bay 8, ??? GB, spare): OK\n\n");
    for (const DevicePtr& spare : spares) {
        // The spares are outside the tree while the array is in it, so the test itself undoes the
        // links it made between them.
        spare->ClearAssociations();
    }
}

TEST_F(StatusTest, CopiesAndAssignmentsKeepTheSparesOfTheCommand)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr array = addArray(controller, "A", 0, "A");
    const DevicePtr spare = addDriveOf(controller, "s1", 0, "1I", "1", {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    associate(spare, Drive::ASSOCIATION_SPARE_DRIVE, {array});
    CStatusOp status(&std::cout);
    status(spare);
    CStatusOp copy = status;
    copy(spare);
    CStatusOp assigned(&std::cout);
    // Everything printed so far is dropped, so the expectation at the end covers the two calls on
    // assigned and nothing earlier.
    takeOutput();
    // This object was created on its own and shares no record with status, so it prints the spare.
    // After the assignment it uses the record of status, which already holds the spare, and adds
    // no line.
    assigned(spare);
    assigned = status;
    assigned(spare);
    EXPECT_EQ(takeOutput(), "   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, ??? GB, spare): OK\n");
}

TEST_F(StatusTest, StorageEnclosureNames)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    namespace Marketing = Interface::PresentationMod::StorageEnclosure;
    const Attributes placed = {{Enclosure::ATTR_NAME_PORT, "1E"}, {Enclosure::ATTR_NAME_STATUS, Enclosure::ATTR_VALUE_STATUS_OK}};
    const DevicePtr cage = addEnclosure(controller, "e1", 1, "S1", placed);
    publish(*cage, Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL);
    const DevicePtr generic = addEnclosure(controller, "e2", 2, "S2", placed);
    // The marketing name is the general one, but a product id is there as well. The next enclosure
    // has the general name with no product id to go with it.
    publishAll(*generic, {{Marketing::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"}, {Enclosure::ATTR_NAME_PRODUCT_ID, "D2700 SAS AJ941A"}});
    const DevicePtr genericOnly = addEnclosure(controller, "e3", 3, "S3", placed);
    publish(*genericOnly, Marketing::ATTR_NAME_MARKETING_NAME, "Storage Enclosure");
    const DevicePtr emptyName = addEnclosure(controller, "e4", 4, "S4", placed);
    // The name is published but empty, which differs from the first enclosure, where no marketing
    // name is given at all.
    emptyName->PublishAttribute(Core::Attribute(Marketing::ATTR_NAME_MARKETING_NAME, Core::AttributeValue("")));
    const DevicePtr named = addEnclosure(controller, "e5", 5, "S5", placed);
    // This enclosure has a specific name, a product id and an internal location together, so the
    // expected text settles which of them names it.
    publishAll(*named, {{Marketing::ATTR_NAME_MARKETING_NAME, "D6000 Disk Enclosure"}, {Enclosure::ATTR_NAME_PRODUCT_ID, "AJ940A"},
                        {Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL}});
    const DevicePtr unplaced = addEnclosure(controller, "e6", 6, "S6", {{Enclosure::ATTR_NAME_STATUS, Enclosure::ATTR_VALUE_STATUS_DEGRADED}});
    // With the box taken away and no port given, the enclosure has neither part of its place. Its
    // status is still there to be shown.
    unplaced->UnpublishAttribute(Enclosure::ATTR_NAME_BOX);
    const DevicePtr statusless = addEnclosure(controller, "e7", 7, "S7", {{Enclosure::ATTR_NAME_PORT, "2E"}});
    EXPECT_EQ(showStatus({cage, generic, genericOnly, emptyName, named, unplaced, statusless}),
              expectedText("status/enclosures.txt"));
}

TEST_F(StatusTest, DeviceWithoutStatusIsReportedAndTheNextIsShown)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr tape = addTapeDrive(controller, "t1", 7);
    const DevicePtr drive = addDriveOf(controller, "d1", 0, "1I", "1", {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    // The tape drive has no status, so its error takes the place of a line, and the physical drive
    // after it must still be printed. One failing device does not end the command.
    EXPECT_EQ(showStatus({tape, drive}),
              "\n\nError: Cannot show status for this device.\n\n   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, ??? GB): OK\n\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
    // The refusal sets the error code but must leave no entry in the journal.
    EXPECT_TRUE(takeJournal().empty());
}

} // namespace
