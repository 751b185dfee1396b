#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "operations/config_maintenance/WriteAlignLogicalDrives.h"
#include "operations/config_maintenance/WriteClearConfiguration.h"
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"
#include "operations/creation/WriteAutoConfigureStorage.h"
#include "operations/creation/WriteConfigureUnassignedPhysicalDrive.h"
#include "operations/creation/WriteConfigureUnusedSpace.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/maintenance/WriteEraseDrive.h"
#include "operations/maintenance/WriteManageSpareDrive.h"
#include "operations/mirror/WriteManageSplitMirrorBackup.h"
#include "operations/mirror/WriteMirrorArray.h"
#include "operations/mirror/WriteSplitArray.h"
#include "operations/transform/WriteExpandArray.h"
#include "operations/transform/WriteExtendLogicalDrive.h"
#include "operations/transform/WriteHealArray.h"
#include "operations/transform/WriteJoinArray.h"
#include "operations/transform/WriteMigrateLogicalDrive.h"
#include "operations/transform/WriteMoveArray.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "operations/transform/WriteRemoveArrayGaps.h"
#include "operations/transform/WriteReplaceArray.h"
#include "operations/transform/WriteShrinkArray.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

// Every command that reads the configuration before it changes it fails, and sends nothing,
// on a controller whose configuration the tree could not read whole: an array whose logical
// drives could not all be identified would otherwise look emptier than it is.
namespace {

using namespace DeletionTest;

enum class Target { Controller, Array, LogicalDrive };

struct Refusal {
    const char* name;
    Target target;
    std::function<Core::DeviceOperation*()> make;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

template <class Operation>
std::function<Core::DeviceOperation*()> maker()
{
    return [] { return new Operation; };
}

const Refusal REFUSALS[] = {
    {"ClearConfiguration", Target::Controller, maker<Operations::WriteClearConfiguration>()},
    {"CreateArray", Target::Controller, maker<Operations::WriteCreateArray>()},
    {"ConfigureUnassignedDrives", Target::Controller, maker<Operations::WriteConfigureUnassignedPhysicalDrive>()},
    {"AutoConfigure", Target::Controller, maker<Operations::WriteAutoConfigureStorage>()},
    {"CreateLogicalDrive", Target::Array, maker<Operations::WriteCreateLogicalDrive>()},
    {"ConfigureUnusedSpace", Target::Array, maker<Operations::WriteConfigureUnusedSpace>()},
    {"ManageSpares", Target::Array, maker<Operations::WriteManageSpareDrive>()},
    {"Heal", Target::Array, maker<Operations::WriteHealArray>()},
    {"Expand", Target::Array, maker<Operations::WriteExpandArray>()},
    {"MoveArray", Target::Array, maker<Operations::WriteMoveArray>()},
    {"Replace", Target::Array, maker<Operations::WriteReplaceArray>()},
    {"Shrink", Target::Array, maker<Operations::WriteShrinkArray>()},
    {"RemoveGaps", Target::Array, maker<Operations::WriteRemoveArrayGaps>()},
    {"AlignLogicalDrives", Target::Array, maker<Operations::WriteAlignLogicalDrives>()},
    {"Mirror", Target::Array, maker<Operations::WriteMirrorArray>()},
    {"Split", Target::Array, maker<Operations::WriteSplitArray>()},
    {"Join", Target::Array, maker<Operations::WriteJoinArray>()},
    {"ManageSplitMirrorBackup", Target::Array, maker<Operations::WriteManageSplitMirrorBackup>()},
    {"CreateSplitMirrorBackup", Target::Array, maker<Operations::WriteCreateSplitMirrorBackup>()},
    {"Extend", Target::LogicalDrive, maker<Operations::WriteExtendLogicalDrive>()},
    {"Migrate", Target::LogicalDrive, maker<Operations::WriteMigrateLogicalDrive>()},
    {"MoveLogicalDrive", Target::LogicalDrive, maker<Operations::WriteMoveLogicalDrive>()},
    {"EraseLogicalDrive", Target::LogicalDrive, maker<Operations::WriteEraseDrive>()},
};

class UnreadConfiguration : public ::testing::TestWithParam<Refusal> {
protected:
    UnreadConfiguration()
    {
        array = tree.addArray(0, {0, 1});
        drive = tree.addLogicalDrive(*array, 0);
    }

    Core::OperationReturn perform()
    {
        const Refusal& refusal = GetParam();
        Core::Device& device = refusal.target == Target::Controller ? static_cast<Core::Device&>(*tree.controller)
                               : refusal.target == Target::Array    ? static_cast<Core::Device&>(*array)
                                                                    : static_cast<Core::Device&>(*drive);
        return device.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(refusal.make()));
    }

    Tree tree;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

TEST_P(UnreadConfiguration, AnArrayWithUnidentifiedLogicalDrivesStopsTheCommand)
{
    array->addLogicalDrive(1);
    Operations::markLogicalDrivesUnread(*array, true);
    const Core::OperationReturn result = perform();
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

TEST_P(UnreadConfiguration, AControllerWhoseRecordsFailedStopsTheCommand)
{
    Operations::markConfigurationUnread(*tree.controller, true);
    const Core::OperationReturn result = perform();
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadConfiguration, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
