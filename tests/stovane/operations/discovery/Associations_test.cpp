/*
 * Checks the operations that link devices of the tree with one another: arrays and groups with
 * physical drives, controllers with adapters and logical drives, logical drives with initiators,
 * and spares with the drives they replace. A test builds a small device tree by hand, runs one or
 * more operations on it through perform, and reads the named association back through linked or
 * numbersLinked. Nothing is discovered here, so an operation sees just the attributes, maps and
 * children that the test has put in place first. Where an operation has a precondition, the test
 * asks its filter before and after the needed attribute is published.
 */
#include "OperationTestFixture.h"

#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "core/DeviceAssociation.h"
#include "operations/discovery/AssociationArrayPhysicalDrive.h"
#include "operations/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/discovery/ControllerAssociations.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/discovery/GroupDriveAssociations.h"
#include "operations/discovery/InitiatorAssociations.h"
#include "operations/framework/DevicePublishing.h"
#include "schema/Array.h"
#include "schema/HostBusAdapter.h"
#include "schema/Initiator.h"
#include "schema/LogicalDrive.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"

#include <set>

namespace {

using namespace OperationTest;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace Storage = Interface::StorageMod::StorageSystem;
namespace Reason = Interface::StorageMod::UnavailableOperationReason;

using Numbers = std::set<unsigned>;
using ActiveSpareMap = Common::map<unsigned short, unsigned short, Common::DefaultAllocator>;

// The handles pair up: storageSystem() records CONTROLLER with ADAPTER, and the adapter test adds
// a record of OTHER_CONTROLLER with OTHER_ADAPTER. Their values need only differ from one another.
constexpr IMHandle CONTROLLER = 13;
constexpr IMHandle OTHER_CONTROLLER = 14;
constexpr IMHandle ADAPTER = 40;
constexpr IMHandle OTHER_ADAPTER = 41;

// Hands a newly allocated device over to the tree and returns it with its concrete type, so
// callers need no cast. The shared pointer made here is the owner, so the child must come from new
// and must not be deleted by the test.
template <class Child>
Child& adopt(Core::Device& parent, Child* child)
{
    parent.PublishDevice(Common::shared_ptr<Core::Device>(child));
    return *child;
}

// The devices an association of the device lists.
std::vector<Core::Device*> linked(Core::Device& device, const char* association)
{
    std::vector<Core::Device*> devices;
    // A missing association and one without devices both give an empty list, so a test that
    // expects empty() does not tell the two apart.
    const Common::shared_ptr<Core::DeviceAssociation> found = device.GetAssociation(Common::string(association));
    if (found) {
        for (auto it = found->BeginDevice(); it != found->EndDevice(); ++it) {
            devices.push_back(it->get());
        }
    }
    return devices;
}

// The device numbers of the physical drives, or drive numbers of the logical drives, listed.
Numbers numbersLinked(Core::Device& device, const char* association)
{
    // A set loses order and merges equal numbers, so two drives numbered 0 of different
    // controllers would count once. Devices of other types are passed over, which is why tests
    // about adapters and initiators compare the pointers from linked() instead.
    Numbers numbers;
    for (Core::Device* other : linked(device, association)) {
        if (const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(other)) {
            numbers.insert(drive->getDeviceNumber());
        } else if (const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(other)) {
            numbers.insert(logicalDrive->getDriveNumber());
        }
    }
    return numbers;
}

// Turns the reason into a std::string so that EXPECT_EQ compares text, not pointers, and prints
// both sides on a mismatch.
std::string reasonOf(const Core::FilterReturn& result)
{
    return std::string(result.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
}

// Builds the trees for the tests below. The helpers only create and publish devices; links come
// into being when a test performs an operation.
class Associations : public OperationFixture {
protected:
    Schema::PhysicalDrive& drive(Core::Device& parent, std::uint16_t number, std::uint32_t type)
    {
        return adopt(parent, new Schema::PhysicalDrive(0, number, type));
    }

    static Schema::LogicalDrive& logicalDrive(Core::Device& parent, std::uint16_t number)
    {
        return adopt(parent, new Schema::LogicalDrive(number, "", "", "", "", 0, false, ""));
    }

    // The array only names its drives by number in three maps; the drive devices themselves are
    // created apart, with drive(). A number without such a device is therefore possible, and tests
    // that don't care about physical drives pass empty sets.
    Schema::Array& array(Schema::ArrayController& controller, const Numbers& data, const Numbers& transient,
                         const Numbers& spares)
    {
        const auto map = [&controller](const Numbers& numbers) {
            // The map starts from the controller's own empty map, not a default-constructed one,
            // so that it suits the controller whose drives it names.
            PhysicalDriveMap drives = Operations::DriveMaps::emptyPhysicalMap(controller);
            for (unsigned number : numbers) {
                drives.setDrive(number);
            }
            return drives;
        };
        return adopt(controller, new Schema::Array(0, LogicalDriveMap(), map(data), map(transient), map(spares),
                                                   PhysicalDriveMap(), PhysicalDriveMap(), {}, 0, false));
    }

    // A storage system below the root; the controllers are added by the tests.
    Schema::StorageSystem& storageSystem()
    {
        // This is only the storage system's record of a controller. The matching ArrayController
        // device is made by remoteController(), with the same handle and serial number, so keep
        // the two in step.
        Schema::StorageSystem::ControllerInfo first;
        first.handle = CONTROLLER;
        first.hostHandle = ADAPTER;
        first.serialNumber = "CTRL-A";
        return adopt(*root, new Schema::StorageSystem(first, 32, 128, "CHASSIS1", "PRODUCT", "Fibre Channel"));
    }

    static Schema::ArrayController& remoteController(Core::Device& parent, IMHandle handle, const char* serial, const char* slot)
    {
        auto& controller = adopt(parent, new Schema::ArrayController(handle, 0, 32, 128, Common::string(serial)));
        // The braces zero the whole structure; without them the flags given to the controller
        // would be indeterminate.
        IDENTIFY_CONTROLLER identify{};
        controller.setIdentifyFlags(identify);
        // The location, serial number and slot make this a controller of a storage system. The
        // slot matters for the preferred path tests, where slots 0 and 1 get different logical
        // drives.
        controller.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE));
        controller.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, serial));
        controller.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_IO_SLOT, slot));
        return controller;
    }
};

// Both controllers own drives 0 to 4, so numbers alone cannot tell their drives apart and the
// operation has to stay below the array's own controller. Drive 4 is in none of the array's maps
// and must appear in none of its lists.
TEST_F(Associations, AnArrayListsItsDrivesByRoleBothWays)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    Schema::ArrayController& other = addController(OTHER_CONTROLLER);
    for (std::uint16_t number = 0; number < 5; ++number) {
        drive(controller, number, number == 2 ? Schema::PhysicalDrive::DRIVE_TYPE_SPARE : Schema::PhysicalDrive::DRIVE_TYPE_DATA);
        drive(other, number, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    }
    Schema::Array& disks = array(controller, {0, 1}, {3}, {2});
    EXPECT_TRUE(perform<Operations::AssociationArrayPhysicalDrive>(disks).IsSuccess());
    EXPECT_EQ(numbersLinked(disks, ArrayNames::ASSOCIATION_DATA_DRIVE), (Numbers{0, 1}));
    EXPECT_EQ(numbersLinked(disks, ArrayNames::ASSOCIATION_TRANSIENT_DATA_DRIVE), (Numbers{3}));
    EXPECT_EQ(numbersLinked(disks, ArrayNames::ASSOCIATION_SPARE_DRIVE), (Numbers{2}));
    // The number of devices is checked as well as the set, because the set {0, 1} would look the
    // same if drives 0 and 1 of the other controller had been linked too.
    EXPECT_EQ(linked(disks, ArrayNames::ASSOCIATION_DATA_DRIVE).size(), 2U) << "drives of the other controller stay apart";
    // Drive 0 was published first, so it is the first child. It must lead back to the array under
    // the same association name.
    const auto first = childrenOf(controller);
    EXPECT_EQ(linked(*first.at(0), ArrayNames::ASSOCIATION_DATA_DRIVE), std::vector<Core::Device*>{&disks});
}

// Drives of type data and spare must not be listed, which leaves drive 2 of the three. The second
// half repeats the check with a storage system between the root and the controller.
TEST_F(Associations, UnassignedDrivesAreListedByTheirControllerOrStorageSystemOnly)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    drive(controller, 0, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    drive(controller, 1, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    Schema::PhysicalDrive& unassigned = drive(controller, 2, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    EXPECT_TRUE(perform<Operations::AssociationArrayControllerPhysicalDrive>(controller).IsSuccess());
    EXPECT_EQ(numbersLinked(controller, Storage::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE), (Numbers{2}));
    EXPECT_TRUE(linked(unassigned, Storage::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE).empty()) << "linked on the controller only";

    Schema::StorageSystem& box = storageSystem();
    // This controller has the same handle as the one made above, yet {7} is expected without drive
    // 2, so the search must go by place in the tree.
    Schema::ArrayController& boxController = remoteController(box, CONTROLLER, "CTRL-A", "0");
    drive(boxController, 7, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    EXPECT_TRUE(perform<Operations::AssociationStorageSystemPhysicalDrive>(box).IsSuccess());
    EXPECT_EQ(numbersLinked(box, Storage::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE), (Numbers{7}));
    EXPECT_TRUE(perform<Operations::AssociationArrayControllerPhysicalDrive>(boxController).IsSuccess());
    EXPECT_EQ(numbersLinked(boxController, Storage::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE), (Numbers{7}))
        << "a controller of a storage system searches below the storage system";
}

// A group carries a list of device numbers, and the operation must turn them into the drives of
// the controller above it. The groups hang three levels below that controller: array, logical
// drive, group.
TEST_F(Associations, GroupsListTheDrivesOfTheirDriveLists)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    for (std::uint16_t number : {0, 1, 2, 3, 300}) {
        drive(controller, number, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    }
    Schema::LogicalDrive& volume = logicalDrive(array(controller, {0, 1, 2, 3}, {}, {}), 0);
    Schema::DeviceNumberList mirrored;
    mirrored.push_back(1);
    // Drive 300 is not in the array's data map, so finding it shows that the group's own list
    // decides. The number also needs more than eight bits: cut to a byte it would be 44, and no
    // such drive exists.
    mirrored.push_back(300);
    Schema::DeviceNumberList striped;
    striped.push_back(0);
    striped.push_back(2);
    auto& mirror = adopt(volume, new Schema::MirrorGroup(0, mirrored));
    auto& parity = adopt(volume, new Schema::ParityGroup(1, striped));
    EXPECT_TRUE(perform<Operations::AssociationMirrorGroupPhysicalDrive>(mirror).IsSuccess());
    EXPECT_TRUE(perform<Operations::AssociationParityGroupPhysicalDrive>(parity).IsSuccess());
    EXPECT_EQ(numbersLinked(mirror, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE), (Numbers{1, 300}));
    EXPECT_EQ(numbersLinked(parity, Interface::StorageMod::ParityGroup::ASSOCIATION_DATA_DRIVE), (Numbers{0, 2}));
}

// The way from controller to adapter runs through the storage system's records: handle 13 is
// recorded with host handle 40, which is the handle of the first adapter. The link is expected on
// both ends.
TEST_F(Associations, AStorageSystemControllerIsLinkedWithTheAdaptersOfItsPorts)
{
    auto& adapter = adopt(*root, new Schema::HostBusAdapter(ADAPTER));
    auto& otherAdapter = adopt(*root, new Schema::HostBusAdapter(OTHER_ADAPTER));
    Schema::StorageSystem& box = storageSystem();
    // The second record points at the other adapter, but no controller device with its handle is
    // below the storage system. The other adapter must therefore stay without a link when the
    // operation runs for the first controller.
    Schema::StorageSystem::ControllerInfo second;
    second.handle = OTHER_CONTROLLER;
    second.hostHandle = OTHER_ADAPTER;
    second.serialNumber = "CTRL-B";
    box.addController(second);
    Schema::ArrayController& first = remoteController(box, CONTROLLER, "CTRL-A", "0");
    EXPECT_TRUE(filter<Operations::AssociationArrayControllerHostBusAdapter>(first.GetSharedPtr()).m_available);
    EXPECT_TRUE(perform<Operations::AssociationArrayControllerHostBusAdapter>(first).IsSuccess());
    EXPECT_EQ(linked(first, Controller::ASSOCIATION_INTERCONNECT_PATH), std::vector<Core::Device*>{&adapter});
    EXPECT_EQ(linked(adapter, Controller::ASSOCIATION_INTERCONNECT_PATH), std::vector<Core::Device*>{&first});
    EXPECT_TRUE(linked(otherAdapter, Controller::ASSOCIATION_INTERCONNECT_PATH).empty());

    // This controller has the very handle named in the second record, but it is not a child of the
    // storage system, so the filter must still turn it down.
    Schema::ArrayController& local = addController(OTHER_CONTROLLER);
    EXPECT_EQ(reasonOf(filter<Operations::AssociationArrayControllerHostBusAdapter>(local.GetSharedPtr())),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

// One row of the table below. The second controller is in standby state in each case, so only the
// state of the first varies.
struct PreferredPathCase {
    const char* name;
    const char* redundancyMode; // null: not yet read
    // Passed to setPreferredPath together with a map in which drive 3 is set. When false, the
    // map's content must not be used.
    bool mapValid;
    const char* stateOfFirst;
    Numbers ofFirst;  // the logical drives linked with the controller in slot 0
    Numbers ofSecond; // ... in slot 1
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const PreferredPathCase& c, std::ostream* out) { *out << c.name; }

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class PreferredPath : public Associations, public testing::WithParamInterface<PreferredPathCase> {};

TEST_P(PreferredPath, FollowsTheRedundancyMode)
{
    const PreferredPathCase& pathCase = GetParam();
    Schema::StorageSystem& box = storageSystem();
    // The count is published on the storage system, not on the controllers, and the filter must
    // accept both controllers on the strength of it.
    box.PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3"));
    if (pathCase.redundancyMode != nullptr) {
        box.PublishAttribute(Core::Attribute(Storage::ATTR_NAME_REDUNDANCY_MODE, pathCase.redundancyMode));
    }
    Schema::ArrayController& first = remoteController(box, CONTROLLER, "CTRL-A", "0");
    Schema::ArrayController& second = remoteController(box, OTHER_CONTROLLER, "CTRL-B", "1");
    first.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_REDUNDANT_STATE, pathCase.stateOfFirst));
    second.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_REDUNDANT_STATE, Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY));
    // Only bit 3 is set, so of the logical drives 3, 4 and 40 the first is marked and the other
    // two are clear.
    LogicalDriveMap preferred = Operations::DriveMaps::emptyLogicalMap(first);
    preferred.setDrive(3);
    box.setPreferredPath(pathCase.mapValid, preferred);
    // The array and its logical drives are below the first controller only. The second can be
    // linked with them only if the operation looks through the whole storage system.
    Schema::Array& disks = array(first, {}, {}, {});
    for (std::uint16_t number : {3, 4, 40}) {
        logicalDrive(disks, number);
    }
    // Both controllers are processed before either is checked, so a run for the second that
    // disturbed the links of the first would show up.
    for (Schema::ArrayController* controller : {&first, &second}) {
        EXPECT_TRUE(filter<Operations::AssociationArrayControllerLogicalDrive>(controller->GetSharedPtr()).m_available);
        EXPECT_TRUE(perform<Operations::AssociationArrayControllerLogicalDrive>(*controller).IsSuccess());
    }
    EXPECT_EQ(numbersLinked(first, Controller::ASSOCIATION_PREFERRED_PATH), pathCase.ofFirst);
    EXPECT_EQ(numbersLinked(second, Controller::ASSOCIATION_PREFERRED_PATH), pathCase.ofSecond);
}

// In the asymmetric mode a set bit means slot 1: drive 3 goes to the second controller, 4 and 40
// to the first. If that map was not read, neither gets a link. In active/standby mode the map is
// ignored and the active controller gets all three, drive 3 included. With no mode published, both
// get all three even though both are in standby. The lambda makes the case name part of the test
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, PreferredPath,
    testing::Values(PreferredPathCase{"AsymmetricActiveActive", Storage::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE, true,
                                      Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, {4, 40}, {3}},
                    PreferredPathCase{"MapNotRead", Storage::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE, false,
                                      Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, {}, {}},
                    PreferredPathCase{"ActiveStandby", Storage::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, true,
                                      Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE, {3, 4, 40}, {}},
                    PreferredPathCase{"ModeNotRead", nullptr, false, Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY, {3, 4, 40},
                                      {3, 4, 40}}),
    [](const testing::TestParamInfo<PreferredPathCase>& info) { return std::string(info.param.name); });

// The filter is asked three times: with no logical drive count, with count 0 and with count 1.
// Only the last makes the operation available. The logical drive exists from the start, so the
// filter goes by the published count and not by the children.
TEST_F(Associations, ALocalControllerIsThePreferredPathOfItsLogicalDrivesOnceConfigured)
{
    Schema::ArrayController& controller = addController(CONTROLLER);
    logicalDrive(array(controller, {}, {}, {}), 2);
    EXPECT_EQ(reasonOf(filter<Operations::AssociationArrayControllerLogicalDrive>(controller.GetSharedPtr())),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    controller.PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"));
    EXPECT_FALSE(filter<Operations::AssociationArrayControllerLogicalDrive>(controller.GetSharedPtr()).m_available);
    controller.PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"));
    EXPECT_TRUE(filter<Operations::AssociationArrayControllerLogicalDrive>(controller.GetSharedPtr()).m_available);
    EXPECT_TRUE(perform<Operations::AssociationArrayControllerLogicalDrive>(controller).IsSuccess());
    EXPECT_EQ(numbersLinked(controller, Controller::ASSOCIATION_PREFERRED_PATH), (Numbers{2}));
}

// An access entry pairs a logical drive number with an initiator's identifier, and the identifier
// must equal the one the Initiator device was made with for a link to be found.
TEST_F(Associations, InitiatorsAreLinkedByTheAccessListWithFullNumbers)
{
    Schema::StorageSystem& box = storageSystem();
    Schema::ArrayController& controller = remoteController(box, CONTROLLER, "CTRL-A", "0");
    auto& first = adopt(box, new Schema::Initiator("500143800000AAAA"));
    auto& second = adopt(box, new Schema::Initiator("500143800000BBBB"));
    box.addInitiator({5, "500143800000AAAA"});
    // 0x2005 has the low byte 5, so a comparison cut to eight bits would give logical drive 5 the
    // second initiator too.
    box.addInitiator({0x2005, "500143800000BBBB"});
    // The entry with 0xFFFF names no logical drive but gives access to the storage system itself.
    // That is why the box is linked with the second initiator and not with the first, whose only
    // entry is for drive 5.
    box.addInitiator({0xFFFF, "500143800000BBBB"});
    Schema::Array& disks = array(controller, {}, {}, {});
    Schema::LogicalDrive& five = logicalDrive(disks, 5);
    Schema::LogicalDrive& high = logicalDrive(disks, 0x2005);
    EXPECT_TRUE(perform<Operations::AssociationLogicalDriveInitiator>(five).IsSuccess());
    EXPECT_TRUE(perform<Operations::AssociationLogicalDriveInitiator>(high).IsSuccess());
    EXPECT_TRUE(perform<Operations::AssociationStorageSystemInitiator>(box).IsSuccess());
    EXPECT_EQ(linked(five, LogicalDriveNames::ASSOCIATION_INITIATOR_WITH_ACCESS), std::vector<Core::Device*>{&first});
    EXPECT_EQ(linked(high, LogicalDriveNames::ASSOCIATION_INITIATOR_WITH_ACCESS), std::vector<Core::Device*>{&second})
        << "an entry for 0x2005 is not one for logical drive 5";
    EXPECT_EQ(linked(box, Storage::ASSOCIATION_INITIATOR_WITH_ACCESS), std::vector<Core::Device*>{&second});
}

// Sets up one controller with an array of three data drives and a spare, plus one unassigned
// drive. The numbers 300 and 301 lie above 255 so that a loss of the high byte is noticed.
class ActiveSpares : public Associations {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since addController builds on the fixture's tree.
        Associations::SetUp();
        controller = &addController(CONTROLLER);
        // The order of publication is relied on: the children become 1, 2, 300, 301, 9, and a test
        // below takes drive 300 as the child at index 2.
        for (std::uint16_t number : {1, 2, 300}) {
            drive(*controller, number, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
        }
        spare = &drive(*controller, 301, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
        unassigned = &drive(*controller, 9, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        disks = &array(*controller, {1, 2, 300}, {}, {301});
    }

    // These pointers are set in SetUp and own nothing; the devices belong to the tree.
    Schema::ArrayController* controller = nullptr;
    Schema::PhysicalDrive* spare = nullptr;
    Schema::PhysicalDrive* unassigned = nullptr;
    Schema::Array* disks = nullptr;
};

// The controller's state is judged before anything can be linked: even a real spare is refused
// until a logical drive count is published. After that the type of the drive decides, and the
// unassigned one is refused as not applicable.
TEST_F(ActiveSpares, TheFilterWantsAConfiguredControllerAndASpare)
{
    EXPECT_EQ(reasonOf(filter<Operations::AssociationPhysicalDrivePhysicalDrive>(spare->GetSharedPtr())),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    controller->PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"));
    EXPECT_TRUE(filter<Operations::AssociationPhysicalDrivePhysicalDrive>(spare->GetSharedPtr()).m_available);
    EXPECT_EQ(reasonOf(filter<Operations::AssociationPhysicalDrivePhysicalDrive>(unassigned->GetSharedPtr())),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

TEST_F(ActiveSpares, ASpareIsLinkedWithTheDrivesItStandsInForAtSixteenBits)
{
    Schema::LogicalDrive& first = logicalDrive(*disks, 0);
    Schema::LogicalDrive& second = logicalDrive(*disks, 1);
    ActiveSpareMap standsInFor;
    // The key is the spare and the value is the drive it stands in for.
    standsInFor[301] = 300;
    Operations::publishPrivate(first, LogicalDriveNames::ATTR_NAME_ACTIVE_SPARE_FOR_LIST, Common::Any(standsInFor));
    // The second logical drive carries a string where a map is expected. The operation must pass
    // over it, still succeed, and keep the link found through the first logical drive.
    Operations::publishPrivate(second, LogicalDriveNames::ATTR_NAME_ACTIVE_SPARE_FOR_LIST, Common::Any(Common::string("garbage")));
    EXPECT_TRUE(perform<Operations::AssociationPhysicalDrivePhysicalDrive>(*spare).IsSuccess());
    EXPECT_EQ(numbersLinked(*spare, Drive::ASSOCIATION_ACTIVE_SPARE), (Numbers{300}))
        << "spare 301 stands in for 300, not for 44 (300 mod 256) nor 45";
    // Index 2 is drive 300, the third one published in SetUp.
    const auto drives = childrenOf(*controller);
    EXPECT_EQ(numbersLinked(*drives.at(2), Drive::ASSOCIATION_ACTIVE_SPARE), (Numbers{301})) << "linked both ways";
}

}  // namespace
