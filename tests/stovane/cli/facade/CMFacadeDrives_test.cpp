/*
 * Checks how CMFacade finds physical drives in the device tree: the children of a device, their
 * order by location, the lookup of one drive by its address, the parsing of a typed drive list,
 * and the test whether a set of drives makes up one array. The fixture builds a fresh machine for
 * each test, and some tests add drives, associations or attributes to it before they ask. Results
 * are compared as labels in order, so a changed order fails as well. The parser and the array
 * check also report through reference arguments, which the tests read after the call.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;
using Labels = std::vector<std::string>;
using Parts = std::vector<std::string>;

class CMFacadeDrivesTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    // Turns a null result into the label "none", so that a hit and a miss can be compared in the
    // same way. By default drives that belong to arrays are found too.
    std::string select(const DevicePtr& start, const Parts& parts, bool unassignedOnly = false)
    {
        const DevicePtr drive = facade.selectPhysicalDrives(start, parts, unassignedOnly);
        return drive ? labelOf(drive) : "none";
    }

    // The drives below a fresh controller whose unassigned drives sit at the addresses, in
    // the order given.
    Labels sortedByLocation(const std::vector<Parts>& addresses)
    {
        // A controller of its own keeps the machine's drives out of the sorted list.
        const ControllerNode controller = addLocalController(root, "sorted", "7", "P7");
        auto association = Common::shared_ptr<Core::DeviceAssociation>(
            new Core::DeviceAssociation(Controller::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE));
        // The numbers follow the order given, so sorting by number would only return the input
        // order and could not pass for an order by location.
        std::uint16_t number = 0;
        for (const Parts& address : addresses) {
            // The label is the address itself: {"1I", "1", "9"} becomes "1I:1:9". The three
            // indexes require that an address has three parts.
            const std::string name = address[0] + ":" + address[1] + ":" + address[2];
            association->PublishDevice(addDrive(controller, name, number++, address[0], address[1], address[2],
                                                Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED));
        }
        controller->PublishAssociation(association);
        // The sorting under test happens inside getChildDevices; nothing is sorted here.
        return labels(CMFacade::getChildDevices(controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    }

    const CMFacade facade;
    std::unique_ptr<Machine> machine;
};

TEST_F(CMFacadeDrivesTest, ChildDevicesByOwnership)
{
    // An array's drives include its spare. The drive sp serves both A and B and shows up under
    // each of them.
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->arrayA, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)),
              (Labels{"a1", "a2", "sp"}));
    // A controller's own physical drives are the unassigned ones; those in arrays are reached
    // through the arrays.
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->c1, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)), (Labels{"u1", "u2"}));
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->c1, StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE)),
              Labels{"t1"});
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->ss, StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE)),
              Labels{"t2"});
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->arrayA, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)),
              (Labels{"ld1", "ld2"}));

    // b2 is now linked to the array in two roles, and it is listed twice: the children are not
    // reduced to distinct devices.
    associate(machine->arrayB, StorageMod::Array::ASSOCIATION_TRANSIENT_DATA_DRIVE, {machine->b2});
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->arrayB, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)),
              (Labels{"b1", "b2", "b2", "sp"}));

    const DevicePtr initiator = addInitiator(machine->ss, "i1");
    associate(machine->ld4, StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS, {initiator});
    // The initiator hangs on ld4 by two associations but is listed once, because an association
    // with an unknown name is not followed. A later change that followed every association would
    // yield i1 twice.
    associate(machine->ld4, "ASSOCIATION_SOMETHING_ELSE", {initiator});
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->ld4, "")), Labels{"i1"});

    // Children are still found when the parent no longer says what type it is.
    machine->arrayC->UnpublishAttribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE);
    EXPECT_EQ(labels(CMFacade::getChildDevices(machine->arrayC, "")), Labels{"ld4"});
    // A null device has no children; the call returns an empty list.
    EXPECT_TRUE(CMFacade::getChildDevices(DevicePtr(), "").empty());
}

TEST_F(CMFacadeDrivesTest, LocationOrder)
{
    // The letter of the port outranks its number: 2I comes before 1E. Within one port the box
    // decides, then the bay.
    EXPECT_EQ(sortedByLocation({{"2I", "1", "1"}, {"1E", "1", "1"}, {"1I", "1", "2"}, {"1I", "1", "1"}, {"1E", "2", "1"}}),
              (Labels{"1I:1:1", "1I:1:2", "2I:1:1", "1E:1:1", "1E:2:1"}));
}

TEST_F(CMFacadeDrivesTest, LocationOrderOfPortKinds)
{
    // Bay 9 comes before bay 10, so bays are compared as numbers and not as text. Ports are not
    // ordered by number alone: 2 and 3 come first, then 1I and 1E, and 10 goes last.
    EXPECT_EQ(sortedByLocation({{"3", "1", "1"},
                                {"1I", "1", "1"},
                                {"10", "1", "1"},
                                {"1E", "1", "1"},
                                {"2", "1", "1"},
                                {"1I", "1", "10"},
                                {"1I", "1", "9"}}),
              (Labels{"2:1:1", "3:1:1", "1I:1:1", "1I:1:9", "1I:1:10", "1E:1:1", "10:1:1"}));
}

// The location order is no strict weak order: two ports of different letters, neither E,
// are in order both ways, and a device without a port is in order with anything.
TEST_F(CMFacadeDrivesTest, TheLocationTestIsAPairwiseAnswer)
{
    const DevicePtr first = addDrive(machine->c2, "1J", 10, "1J", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    const DevicePtr second = addDrive(machine->c2, "1K", 11, "1K", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    // Code that sorts must not pass this test to std::sort, whose comparison has to be a strict
    // weak ordering; with answers that are true both ways its behaviour is undefined.
    EXPECT_TRUE(CMFacade::isBeforeByLocation(first, second));
    EXPECT_TRUE(CMFacade::isBeforeByLocation(second, first));
    EXPECT_TRUE(CMFacade::isBeforeByLocation(machine->x1, machine->a1));
    EXPECT_TRUE(CMFacade::isBeforeByLocation(machine->a1, machine->x1));
    // A drive is not before itself.
    EXPECT_FALSE(CMFacade::isBeforeByLocation(machine->a1, machine->a1));
    // u2 sits at 1E:1:7 and u1 at 2I:1:6, so the letter decides again, against the lower port
    // number.
    EXPECT_FALSE(CMFacade::isBeforeByLocation(machine->u2, machine->u1));
}

TEST_F(CMFacadeDrivesTest, DriveLookupByAddress)
{
    // The asterisk is cut off before the comparison, so this asks for bay 3.
    EXPECT_EQ(select(machine->c1, {"1I", "1", "3*"}), "b1");
    // Drives of c1 are addressed by port, box and bay, those of c2 by two parts. An address with
    // the wrong number of parts finds nothing, on either controller.
    EXPECT_EQ(select(machine->c1, {"1", "3"}), "none");
    EXPECT_EQ(select(machine->c1, {"1I", "1", "3", "4"}), "none");
    EXPECT_EQ(select(machine->c1, {"1I"}), "none");
    // The case of the port's letter counts.
    EXPECT_EQ(select(machine->c1, {"1i", "1", "3"}), "none");
    EXPECT_EQ(select(machine->c2, {"1I", "1", "2"}), "none");
    EXPECT_EQ(select(machine->c2, {"1", "2"}), "x2");
    // The parts are compared as text here, so "02" is not "2", although the sort order treats bays
    // as numbers.
    EXPECT_EQ(select(machine->c2, {"1", "02"}), "none");
    EXPECT_EQ(select(machine->c3, {"1", "5"}), "y1");
    EXPECT_EQ(select(machine->c3, {"x", "5"}), "none");
    EXPECT_EQ(select(machine->arrayA, {"1I", "1", "2"}), "a2");
    EXPECT_EQ(select(machine->arrayA, {"2I", "1", "5"}), "none");
    EXPECT_EQ(select(machine->r2, {"1I", "1", "1"}), "z1");
    // The search may start at a drive, which then finds itself.
    EXPECT_EQ(select(machine->a2, {"1I", "1", "2"}), "a2");
    // a1 exists at this address but belongs to array A, so it is passed over when only unassigned
    // drives are wanted.
    EXPECT_EQ(select(machine->c1, {"1I", "1", "1"}, true), "none");
    EXPECT_EQ(select(machine->c1, {"2I", "1", "6"}, true), "u1");

    EXPECT_TRUE(facade.hasPortAddressing(machine->c1));
    EXPECT_FALSE(facade.hasPortAddressing(machine->c2));
    EXPECT_FALSE(facade.hasPortAddressing(machine->h9));
    EXPECT_EQ(CMFacade::cutAtAsterisk("3*"), "3");
    // Everything from the first asterisk on is dropped, including the 4.
    EXPECT_EQ(CMFacade::cutAtAsterisk("3*4*"), "3");
    EXPECT_EQ(CMFacade::cutAtAsterisk("3"), "3");
}

TEST_F(CMFacadeDrivesTest, DriveLists)
{
    struct Case {
        const char* drives;
        const char* interfaceFilter;
        Labels found;
        std::string message;
        // Expected true when the list covers the controller's unassigned drives, by a keyword or
        // by naming both u1 and u2. It is also true in the cases where an address is reported as
        // missing.
        bool allUnassigned;
        // Expected true only for the list whose addresses all end in an asterisk and lead to an
        // unassigned drive. 1I:1:3* leads to b1, a drive of an array, and leaves it false.
        bool wildcardUnassigned;
    };
    const std::string missing = "Cannot create array. Cannot add physical drive ";
    // A drive named twice is returned once, with a message, and 1I:1:1 and 1I:1:1* count as the
    // same drive. An unknown address empties the result and is named in the message, but with an
    // asterisk it is skipped silently, as 2I:1:7* is. A trailing comma does no harm, and the
    // keywords are case sensitive: ALL is taken for an address. The interface filter drops drives
    // without a message, so b1 goes and b2 stays.
    const Case cases[] = {
        {"all", "", {"u1", "u2"}, "", true, false},
        {"", "", {"u1", "u2"}, "", true, false},
        {"allunassigned", Drive::ATTR_VALUE_INTERFACE_SATA_SSD, {"u1"}, "", true, false},
        {"1I:1:3,1I:1:3", "", {"b1"}, "There cannot be duplicate drives specified.", false, false},
        {"1I:1:3,", "", {"b1"}, "", false, false},
        {"1I:1:99", "", {}, missing + "1I:1:99", true, false},
        {"1:3", "", {}, missing + "1:3", true, false},
        {"ALL", "", {}, missing + "ALL", true, false},
        {"1I:1:1-1I:1:2", "", {}, missing + "1I:1:1-1I:1:2", true, false},
        {"1I:1:3*", "", {"b1"}, "", false, false},
        {"1I:1:8*", "", {}, "", false, false},
        {"2I:1:6*,2I:1:7*", "", {"u1"}, "", false, true},
        {"2I:1:6,1I:1:1", "", {"u1", "a1"}, "", false, false},
        {"2I:1:6,1E:1:7", "", {"u1", "u2"}, "", true, false},
        {"1I:1:3,1I:1:4", Drive::ATTR_VALUE_INTERFACE_SAS, {"b2"}, "", false, false},
        {"1I:1:1,1I:1:1*", "", {"a1"}, "There cannot be duplicate drives specified.", false, false},
    };
    for (const Case& item : cases) {
        std::string message;
        // The two flags start out opposite to what the first case expects, so that case passes
        // only if the parser writes both.
        bool allUnassigned = false;
        bool wildcardUnassigned = true;
        const Labels found = labels(
            facade.parseDriveList(machine->c1, message, item.drives, item.interfaceFilter, allUnassigned, wildcardUnassigned));
        EXPECT_EQ(found, item.found) << item.drives;
        EXPECT_EQ(message, item.message) << item.drives;
        EXPECT_EQ(allUnassigned, item.allUnassigned) << item.drives;
        EXPECT_EQ(wildcardUnassigned, item.wildcardUnassigned) << item.drives;
    }
}

// A controller that replaces drives in predictive failure never offers them.
TEST_F(CMFacadeDrivesTest, DrivesInPredictiveFailureAreLeftOut)
{
    namespace Names = StorageMod::ArrayController;
    // Support alone changes nothing: the first call still returns u2. Only when the rebuild is
    // also enabled, further down, is the drive in predictive failure left out.
    machine->c1->PublishPrivateAttribute(Core::PrivateAttribute(
        Names::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
        Common::Any(Common::string(Names::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE))));
    publish(*machine->u2, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    std::string message;
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    EXPECT_EQ(labels(facade.parseDriveList(machine->c1, message, "all", "", allUnassigned, wildcardUnassigned)),
              (Labels{"u1", "u2"}));
    machine->c1->PublishPrivateAttribute(Core::PrivateAttribute(
        Names::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, Common::Any(Common::string(Names::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
    EXPECT_EQ(labels(facade.parseDriveList(machine->c1, message, "all", "", allUnassigned, wildcardUnassigned)),
              Labels{"u1"});
    // Naming u2 by its address, 1E:1:7, does not bring it back; it is dropped without a message,
    // unlike an address that does not exist.
    EXPECT_EQ(labels(facade.parseDriveList(machine->c1, message, "1E:1:7,2I:1:6", "", allUnassigned, wildcardUnassigned)),
              Labels{"u1"});
    EXPECT_EQ(message, "");
}

// The drives of an external controller's storage system are found from the controller.
TEST_F(CMFacadeDrivesTest, DriveListsOfAStorageSystem)
{
    std::string message;
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    // The lower-case port finds nothing, while 1I reaches z1 from the controller r1.
    EXPECT_EQ(labels(facade.parseDriveList(machine->r1, message, "1i:1:1", "", allUnassigned, wildcardUnassigned)),
              Labels{});
    EXPECT_EQ(labels(facade.parseDriveList(machine->r1, message, "1I:1:1", "", allUnassigned, wildcardUnassigned)),
              Labels{"z1"});
}

TEST_F(CMFacadeDrivesTest, TheDrivesOfOneArray)
{
    struct Case {
        std::vector<DevicePtr> drives;
        std::string array;
        std::string message;
    };
    const std::string exactly = "The drives specified must match the drives in the targeted array exactly.";
    // The order of the drives is free, but their set must be that of the array. Naming a1 twice
    // gives as many entries as A has data drives and still fails. The array is returned even when
    // the message reports a mismatch, so a caller has to look at the message and not only at the
    // result. An unassigned drive or an empty list leads to no array.
    const Case cases[] = {
        {{machine->a1, machine->a2}, "A", ""},
        {{machine->a2, machine->a1}, "A", ""},
        {{machine->a1}, "A", exactly},
        {{machine->a1, machine->a1}, "A", exactly},
        {{machine->a1, machine->sp},
         "A",
         "One or more of the drives specified are data drives which suggest an array is being targeted. When "
         "targeting an array, make sure to target only the drives within the array. Do not specify unassigned or "
         "spare drives. When creating a logical drive on a new array, do not specify any physical drives or spares "
         "that already belong to another array."},
        {{machine->u1}, "none", std::string("One or more of the drives specified are data drives") + ""},
        {{machine->a1, machine->b1},
         "A",
         "Not all specified drives belong to the same array. Both array B and array A are being referred to. When "
         "targeting an array, make sure to target only the drives within the array."},
        {{}, "none", exactly},
    };
    for (const Case& item : cases) {
        CMFacade::DeviceList drives;
        for (const DevicePtr& drive : item.drives) {
            drives.push_back(drive);
        }
        std::string message;
        const DevicePtr array = facade.validateArrayDrives(drives, message);
        EXPECT_EQ(array ? labelOf(array) : "none", item.array) << item.message;
        // Only the beginning is compared, as long as the expected text, so a case may give just
        // the start of a long message.
        EXPECT_EQ(message.substr(0, item.message.size()), item.message);
        // An empty expected text would match the start of anything, so a case that expects no
        // message needs this second check.
        EXPECT_EQ(message.empty(), item.message.empty()) << item.message;
    }
}

} // namespace
