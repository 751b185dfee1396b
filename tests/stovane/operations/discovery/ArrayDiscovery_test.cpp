/*
 * Runs the array discovery against a scripted controller and checks which arrays appear below the
 * controller object. Each test describes logical drives in the script, performs DiscoverArray and
 * then reads the maps and attributes of the arrays found. Script, router and controller object
 * have to share one handle for the commands to be answered. Several tests discover twice on the
 * same controller to show what a later run keeps, adds or repairs.
 */
#include "ControllerScript.h"

#include "operations/discovery/DiscoverArray.h"
#include "operations/framework/ConfigurationReadState.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"

namespace {

using namespace OperationTest;
namespace ArrayNames = Interface::StorageMod::Array;

constexpr IMHandle CONTROLLER = 11;

class ArrayDiscovery : public OperationFixture {
protected:
    // The base fixture is set up first because the controller is added to it. The status is
    // published as OK since the operation's filter refuses a controller with any other status.
    void SetUp() override
    {
        OperationFixture::SetUp();
        controller = &addController(CONTROLLER);
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK));
    }

    // Returns the arrays in the order of the controller's children, on which the tests rely when
    // they use found[0] or found[1]. The pointers do not own the arrays, so they are only good
    // while the controller keeps those children.
    std::vector<const Schema::Array*> arrays()
    {
        std::vector<const Schema::Array*> found;
        for (const auto& child : childrenOf(*controller)) {
            if (const auto* array = dynamic_cast<const Schema::Array*>(child.get())) {
                found.push_back(array);
            }
        }
        return found;
    }

    Schema::ArrayController* controller = nullptr;
    // Built from the base fixture's router, which exists by then because base classes are
    // constructed before members.
    ControllerScript script{router, CONTROLLER};
};

TEST_F(ArrayDiscovery, LogicalDrivesOnSharedDataDrivesFormOneArray)
{
    // Data drives decide the grouping. Number 0 starts the first array and 1 the second, although
    // both use spare 4. Number 2 shares data drive 1 with the first and 2 with the second, and
    // joins the first. Number 4 shares none and forms the third.
    script.logicalDrives[0] = {{0, 1}, {4}};
    script.logicalDrives[1] = {{2, 3}, {4}};
    script.logicalDrives[2] = {{1, 2}};
    script.logicalDrives[3] = {{5}, {}, {}, {}, {}, 0, 0, false};
    script.logicalDrives[4] = {{6}, {7}, {}, {}, {}, 0x01};
    EXPECT_TRUE(perform<Operations::DiscoverArray>(*controller).IsSuccess());
    const auto found = arrays();
    ASSERT_EQ(found.size(), 3U);
    EXPECT_TRUE(found[0]->getLogicalDriveMap().isDriveSet(0));
    EXPECT_TRUE(found[0]->getLogicalDriveMap().isDriveSet(2)) << "it overlaps the first group first";
    EXPECT_TRUE(found[1]->getLogicalDriveMap().isDriveSet(1)) << "the two groups stay separate";
    EXPECT_TRUE(found[2]->getLogicalDriveMap().isDriveSet(4)) << "an unconfigured number is not counted";
    EXPECT_EQ(found[2]->getSpareRebuildMode(), Schema::Array::SPARE_REBUILD_MODE_ROAMING);
    EXPECT_EQ(found[0]->getSpareRebuildMode(), Schema::Array::SPARE_REBUILD_MODE_DEDICATED);
    EXPECT_EQ(text(*found[1], ArrayNames::ATTR_NAME_ARRAY_NUMBER), "1");
    // Four drives are configured, but number 3 in between is not, so numbers 0 to 4 are read: five
    // commands.
    EXPECT_EQ(router.countTolk(SENSE_CONFIGURATION_OPCODE), 5U) << "numbers are read until the configured count is reached";
}

TEST_F(ArrayDiscovery, AnOriginalConfigurationGivesTransientDataDrives)
{
    // Drives are listed as current data drives first and original ones last. For number 0 the
    // original set 0, 1, 2 less the current 0, 1 leaves drive 2 as transient. For number 1, drive
    // 3 is in both sets and so is not.
    script.logicalDrives[0] = {{0, 1}, {}, {}, {}, {0, 1, 2}};
    script.logicalDrives[1] = {{3}, {}, {}, {}, {2, 3}};
    perform<Operations::DiscoverArray>(*controller);
    const auto found = arrays();
    ASSERT_EQ(found.size(), 2U);
    EXPECT_TRUE(found[0]->getTransientDataDriveMap().isDriveSet(2));
    EXPECT_FALSE(found[1]->getTransientDataDriveMap().isDriveSet(3)) << "a current data drive is never transient";
}

TEST_F(ArrayDiscovery, ARapidParityInitializationOnAControllerWithoutItIsInNoArray)
{
    constexpr std::uint8_t RPI_IN_PROGRESS = 18;
    script.logicalDrives[0] = {{0}};
    script.logicalDrives[1] = {{1}};
    // The status alone does not exclude the drive: the same script gives one array before the
    // controller publishes its support and two after.
    script.logicalDrives[1].unitStatus = RPI_IN_PROGRESS;
    perform<Operations::DiscoverArray>(*controller);
    EXPECT_EQ(arrays().size(), 1U);
    controller->PublishPrivateAttribute(Core::PrivateAttribute(
        Controller::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
        Common::Any(Common::string(Controller::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE))));
    perform<Operations::DiscoverArray>(*controller);
    EXPECT_EQ(arrays().size(), 2U);
}

TEST_F(ArrayDiscovery, AFailingStatusReadPublishesNoArrayAndReportsTheFailure)
{
    script.logicalDrives[0] = {{0}};
    script.logicalDrives[1] = {{1}};
    // Number 0 can be read without trouble, yet its array must not appear either: one failing
    // status read discards the whole discovery.
    script.failStatusOf = 1;
    const Core::OperationReturn result = perform<Operations::DiscoverArray>(*controller);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(result.HasAttribute(Interface::MAVEMod::OperationReturn::ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_TRUE(arrays().empty());
}

// A record cut short reads as zeros beyond its end: an identify reply as a controller without
// logical drives, a configuration as a number without assigned drives. Either would show the
// controller emptier than it is, so the discovery fails, publishes no array and marks the
// controller; a whole reading clears the mark.
TEST_F(ArrayDiscovery, AShortRecordPublishesNoArrayAndMarksTheController)
{
    // The original configuration differs from the current one, so the last opcode in the list has
    // a record of its own to cut short.
    script.logicalDrives[0] = {{0}, {}, {}, {}, {1}};
    for (const std::uint8_t opcode : {IDENTIFY_CONTROLLER_OPCODE, SENSE_CONFIGURATION_OPCODE, SENSE_LOGICAL_DRIVE_STATUS_OPCODE,
                                      SENSE_ORIGINAL_CONFIGURATION_OPCODE}) {
        // Assigning replaces the earlier entry, so exactly one kind of reply is cut to 4 bytes in
        // each round.
        script.shortReplies = {{opcode, 4}};
        const Core::OperationReturn result = perform<Operations::DiscoverArray>(*controller);
        EXPECT_EQ(text(result, Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS),
                  Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE) << int{opcode};
        EXPECT_EQ(text(result, Interface::MAVEMod::OperationReturn::ATTR_NAME_SCSI_COMMAND_STATUS), "2") << int{opcode};
        EXPECT_TRUE(arrays().empty()) << int{opcode};
        EXPECT_FALSE(Operations::isConfigurationRead(controller->GetSharedPtr())) << int{opcode};
    }
    // The same controller is used again, so success here shows that the mark left by the failed
    // rounds is removed and does not block a new discovery.
    script.shortReplies.clear();
    EXPECT_TRUE(perform<Operations::DiscoverArray>(*controller).IsSuccess());
    EXPECT_EQ(arrays().size(), 1U);
    EXPECT_TRUE(Operations::isConfigurationRead(controller->GetSharedPtr()));
}

TEST_F(ArrayDiscovery, TheExtendedCountIsReadWhenTheCountByteIsFull)
{
    script.logicalDrives[0] = {{0}};
    // A count byte of 0xFF sends the discovery to the word at offset 154, here 1. Reading stops
    // after one configured drive; had 255 been taken as the count, more numbers would have been
    // read.
    script.configuredOverride = 0xFF;
    script.identify.word(154, 1);
    perform<Operations::DiscoverArray>(*controller);
    EXPECT_EQ(arrays().size(), 1U);
    EXPECT_EQ(router.countTolk(SENSE_CONFIGURATION_OPCODE), 1U);
}

TEST_F(ArrayDiscovery, RediscoveryKeepsAnArrayWhoseDataDrivesDidNotChange)
{
    script.logicalDrives[0] = {{0, 1}};
    perform<Operations::DiscoverArray>(*controller);
    const Schema::Array* first = arrays().at(0);
    perform<Operations::DiscoverArray>(*controller);
    ASSERT_EQ(arrays().size(), 1U);
    // The address is compared, not the content: the second run has to keep the same object, so
    // that what refers to it stays valid.
    EXPECT_EQ(arrays()[0], first);
}

TEST_F(ArrayDiscovery, TheFilterRefusesControllersInHbaModeOrNotOk)
{
    EXPECT_TRUE(filter<Operations::DiscoverArray>(controller->GetSharedPtr()).m_available);
    controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE));
    // The filter runs anew at each call, so it sees attributes published since the last one.
    const auto reason = [this] {
        return text(filter<Operations::DiscoverArray>(controller->GetSharedPtr()),
                    Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
    };
    EXPECT_EQ(reason(), Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE);
    // HBA mode is still enabled at this point, so the changed reason shows that the controller
    // status is checked before the mode.
    controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"));
    EXPECT_EQ(reason(), Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK);
}

// Has no controller of its own from SetUp, because the test adds one with 200 physical drives.
class WideArrayDiscovery : public OperationFixture {};

TEST_F(WideArrayDiscovery, AControllerOfMoreThan128DrivesUsesTheExtendedMaps)
{
    Schema::ArrayController& controller = addController(CONTROLLER, false, 200);
    ControllerScript script(router, CONTROLLER, 200);
    // Data drives 130 and 199 and spare 150 all lie beyond the 128 drives of the smaller maps, so
    // none of them could come from there.
    script.logicalDrives[0] = {{130, 199}, {150}};
    perform<Operations::DiscoverArray>(controller);
    const auto children = childrenOf(controller);
    ASSERT_EQ(children.size(), 1U);
    const auto& array = dynamic_cast<const Schema::Array&>(*children[0]);
    // 200 drives at one bit each need 200 / 8 = 25 bytes, and drive 199 is the very last bit.
    EXPECT_EQ(array.getDataDriveMap().getByteCount(), 25U);
    EXPECT_TRUE(array.getDataDriveMap().isDriveSet(199));
    EXPECT_TRUE(array.getSpareDriveMap().isDriveSet(150));
}

}  // namespace
