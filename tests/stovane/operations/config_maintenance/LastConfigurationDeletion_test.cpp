/*
 * Runs the deletion of a controller's last logical drive in two ways, through its array and
 * through the drive itself, and expects the same outcome from both. A case builds a fresh
 * LastConfiguration, sets the identify reply or an unread mark, performs the deletion, and then
 * compares the settings performed with the drives deleted. The reply or mark has to be in place
 * before the deletion runs, because the operation consults it while deciding what to do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ConfigMaintenanceNames.h"
#include "operations/config_maintenance/WriteDeleteArray.h"
#include "operations/config_maintenance/WriteDeleteLogicalDrive.h"
#include "operations/framework/ConfigurationReadState.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

// Deleting what the tree shows as the controller's last configuration: the defaults come back
// only when the controller's own identify reply, read whole, agrees that nothing else is
// left, and nothing at all happens on a configuration the tree could not read whole.
namespace {

using namespace DeletionTest;

constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;

// Takes ownership of the operation, so callers pass a freshly created one and must not use the
// pointer afterwards.
Core::OperationReturn perform(Core::Device& device, Core::DeviceOperation* operation)
{
    return device.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
}

// The controller's only array, holding logical drive 3.
struct LastConfiguration {
    LastConfiguration()
    {
        // All six settings operations are on offer, so an empty log later means that none was
        // asked for, not that none could be found.
        tree.controller->offer(SETTINGS, tree.log);
        array = tree.addArray(0, {0});
        drive = tree.addLogicalDrive(*array, 3);
        // The value has to be the number of the drive added above, since it is what the array
        // shows as its last deletable drive.
        publish(*array, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "3");
    }

    void identifyCounts(std::uint8_t configured)
    {
        // Everything but the count is zero, and the answer holds the whole structure, so the reply
        // does not count as short.
        IDENTIFY_CONTROLLER identify{};
        identify.bConfiguredLogicalDrives = configured;
        tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER_OPCODE, ReadsTest::bytesOf(identify));
    }

    Tree tree;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// One way of deleting. It creates a new operation on each run, so no arguments or state carry over
// between cases.
struct Deletion {
    const char* name;
    std::function<Core::OperationReturn(LastConfiguration&)> run;
};

// GoogleTest finds this by the parameter's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const Deletion& c, std::ostream* out) { *out << c.name; }

const Deletion DELETIONS[] = {
    {"Array", [](LastConfiguration& t) { return perform(*t.array, new Operations::WriteDeleteArray); }},
    {"LogicalDrive", [](LastConfiguration& t) { return perform(*t.drive, new Operations::WriteDeleteLogicalDrive); }},
};

class EachDeletion : public ::testing::TestWithParam<Deletion> {};

TEST_P(EachDeletion, AControllerThatCountsOnlyThisDriveGetsItsDefaultsBack)
{
    LastConfiguration scene;
    // The tree shows one logical drive and the controller counts one, so nothing else is left.
    scene.identifyCounts(1);
    EXPECT_TRUE(GetParam().run(scene).IsSuccess());
    // This compares the order as well, so the defaults must be restored in the sequence of
    // SETTINGS.
    EXPECT_EQ(scene.tree.log.performed(), SETTINGS);
    EXPECT_EQ(scene.tree.deleted(), std::vector<std::uint32_t>{3});
}

// Logical drives the tree does not show (one still initialising, say) keep the settings.
TEST_P(EachDeletion, AControllerThatCountsMoreKeepsItsSettingsAndTheDriveStillGoes)
{
    LastConfiguration scene;
    // The count is one more than the tree shows, which is enough to keep the settings untouched.
    scene.identifyCounts(2);
    EXPECT_TRUE(GetParam().run(scene).IsSuccess());
    EXPECT_TRUE(scene.tree.log.performs.empty());
    EXPECT_EQ(scene.tree.deleted(), std::vector<std::uint32_t>{3});
}

TEST_P(EachDeletion, AnIdentifyReplyThatFailsOrComesBackShortChangesNothing)
{
    // The first reply is an error from the controller, the second a transfer that ended early;
    // both must stop the deletion rather than be taken as a count.
    for (const ReadsTest::StubReply& reply : {ReadsTest::StubReply::checkCondition(5, 0x20), ReadsTest::StubReply::underrun(4)}) {
        LastConfiguration fresh;
        fresh.tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY_CONTROLLER_OPCODE, reply);
        const Core::OperationReturn result = GetParam().run(fresh);
        EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE);
        EXPECT_TRUE(fresh.tree.log.performs.empty());
        EXPECT_TRUE(fresh.tree.configurationCommands().empty());
        // The array must still list drive 3, so the tree is left unchanged along with the
        // controller.
        EXPECT_TRUE(fresh.array->getLogicalDriveMap().isDriveSet(3));
    }
}

TEST_P(EachDeletion, AConfigurationTheTreeCouldNotReadWholeSendsNothing)
{
    const std::vector<std::pair<const char*, std::function<void(LastConfiguration&)>>> marks = {
        {"controller", [](LastConfiguration& t) { Operations::markConfigurationUnread(*t.tree.controller, true); }},
        {"array", [](LastConfiguration& t) { Operations::markLogicalDrivesUnread(*t.array, true); }},
    };
    // Each mark is tried alone on a fresh scene, so either one is enough to stop both ways of
    // deleting.
    for (const auto& [where, mark] : marks) {
        LastConfiguration fresh;
        mark(fresh);
        const Core::OperationReturn result = GetParam().run(fresh);
        EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE) << where;
        // The list holds commands of every kind, so not even the identify command may go out.
        EXPECT_TRUE(fresh.tree.stub.tolk.empty()) << where;
        EXPECT_TRUE(fresh.tree.log.performs.empty()) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EachDeletion, ::testing::ValuesIn(DELETIONS),
                         [](const ::testing::TestParamInfo<Deletion>& info) { return std::string(info.param.name); });

// A mark the next reading clears lets the deletion go on.
TEST(LastConfigurationMark, AClearedMarkNoLongerStopsTheDeletion)
{
    LastConfiguration scene;
    Operations::markConfigurationUnread(*scene.tree.controller, true);
    Operations::markConfigurationUnread(*scene.tree.controller, false);
    // No identify count is set in this scene, so the test looks at the deletion and leaves the
    // settings unchecked.
    EXPECT_TRUE(perform(*scene.array, new Operations::WriteDeleteArray).IsSuccess());
    EXPECT_EQ(scene.tree.deleted(), std::vector<std::uint32_t>{3});
}

} // namespace
