#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyDriveHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// arrayaccelerator and caching on the test model: the controller (or storage system) that
// runs the accelerator, the add and remove actions naming the drive, the drives that cannot
// take part, and the refresh of every target.
namespace {

using namespace ModifyTest;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* ACCELERATOR = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;
constexpr const char* DRIVE_INFO = Volume::OPERATION_READ_LOGICAL_DRIVE_INFO;
constexpr std::uint32_t ADD = Core::DeviceOperation::ACTION_ADD;
constexpr std::uint32_t REMOVE = Core::DeviceOperation::ACTION_REMOVE;

using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;
const std::string INVALID_SETTING = "\nError: Invalid cache setting specified.\n\n";
const std::string SOLID_STATE_CACHED =
    "\n"
    "Error: Cannot enable/disable caching on a logical drive that is \"vantis cached\"\n"
    "\n";

std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

Perform accelerated(const std::string& owner, const DevicePtr& drive, std::uint32_t action)
{
    return Perform{owner,
                   ACCELERATOR,
                   {{action, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
                     drive->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str()}}};
}

class AccelerationTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        offer(model->c1, ACCELERATOR);
        for (const DevicePtr& drive : {model->ld1, model->ld2}) {
            offer(drive, DRIVE_INFO);
        }
    }
};

struct ValueCase {
    const char* name;
    const char* parameters;
    std::string output;
    PerformLog performs;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

// Values that are refused before anything is asked of a device.
class AcceleratorValues : public AccelerationTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(AcceleratorValues, OfLogicalDrive1)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(run(std::string("controller slot=1 logicaldrive 1 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.performs);
}

INSTANTIATE_TEST_SUITE_P(
    Acceleration, AcceleratorValues,
    ::testing::Values(ValueCase{"CaseCounts", "arrayaccelerator=Enable", INVALID_SETTING, {}},
                      ValueCase{"WholeWordsOnly", "caching=enabled", INVALID_SETTING, {}},
                      ValueCase{"NoQuery", "arrayaccelerator=?", INVALID_SETTING, {}},
                      ValueCase{
                          "BothNamesWithValues",
                          "arrayaccelerator=enable caching=disable",
                          syntaxError("controller slot=1 logicaldrive 1 modify arrayaccelerator=enable caching=disable",
                                      "caching"),
                          {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccelerationTest, EnableAndDisableSendTheDrivesIdentifierAlone)
{
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify arrayaccelerator=enable"), "");
    EXPECT_EQ(performs, PerformLog{accelerated("c1", model->ld1, ADD)});
    EXPECT_EQ(run("controller slot=1 logicaldrive 2 modify caching=disable"), "");
    EXPECT_EQ(performs, PerformLog{accelerated("c1", model->ld2, REMOVE)});
}

TEST_F(AccelerationTest, AnEmptyArrayAcceleratorGivesWayToCaching)
{
    EXPECT_EQ(
        call(Modify::handleLogicalDriveAcceleration, {model->ld1}, {{"arrayaccelerator", ""}, {"caching", "enable"}}),
        "");
    EXPECT_EQ(performs, PerformLog{accelerated("c1", model->ld1, ADD)});
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {model->ld1, model->ld2}, {{"arrayaccelerator", ""}}),
              INVALID_SETTING + INVALID_SETTING);
    EXPECT_EQ(performs, PerformLog{});
}

// The kind test comes before the leftover check.
TEST_F(AccelerationTest, AControllerTargetIsRefusedBeforeLeftovers)
{
    EXPECT_EQ(run("controller slot=1 modify arrayaccelerator=enable raid=5"),
              "\nError: The specified target must be a logicaldrive.\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

// A drive in solid-state caching is reported and skipped; every drive is refreshed.
TEST_F(AccelerationTest, EveryDriveIsChangedOrReportedAndRefreshed)
{
    const DevicePtr ld3 = addLogicalDrive(model->arrayA, "ld3", 2, "600508B1001C0003");
    offer(ld3, DRIVE_INFO);
    publish(*model->ld1, Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
    publish(*model->ld2, Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
    takeJournal();
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {model->ld1, model->ld2, ld3}, {{"caching", "enable"}}),
              SOLID_STATE_CACHED);
    EXPECT_EQ(performs, (PerformLog{accelerated("c1", model->ld1, ADD), accelerated("c1", ld3, ADD)}));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Refresh ld1", "Refresh ld2", "Refresh ld3"}));
}

TEST_F(AccelerationTest, APrimaryDriveOfSolidStateCachingIsRefusedEvenWithoutTheOperation)
{
    publish(*model->ld1, Volume::ATTR_NAME_CACHING_ASSOCIATION, Volume::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {model->ld1}, {{"caching", "disable"}}), SOLID_STATE_CACHED);
    EXPECT_EQ(performs, PerformLog{});
}

// The drive must offer its information read as well; the report names the controller's
// accelerator, which is available, so it carries no reason.
TEST_F(AccelerationTest, ADriveWithoutItsInformationReadIsReportedForTheController)
{
    const DevicePtr ld3 = addLogicalDrive(model->arrayA, "ld3", 2, "600508B1001C0003");
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {ld3, model->ld1}, {{"caching", "enable"}}), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{accelerated("c1", model->ld1, ADD)});
}

TEST_F(AccelerationTest, AFailedChangeIsReportedAndTheOthersGoOn)
{
    const DevicePtr arrayB = addArray(model->r1, "B", 0, "B");
    const DevicePtr remote = addLogicalDrive(arrayB, "rl1", 0, "600508B1001C0009");
    offer(remote, DRIVE_INFO);
    offer(model->ss, ACCELERATOR).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {remote, model->ld1}, {{"caching", "enable"}}), INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{accelerated("ss", remote, ADD), accelerated("c1", model->ld1, ADD)}));
}

// A logical drive of a controller inside a storage system is set through the storage
// system, which is the one reported when it does not offer the accelerator.
TEST_F(AccelerationTest, TheStorageSystemTakesTheControllersPlace)
{
    const DevicePtr arrayB = addArray(model->r1, "B", 0, "B");
    const DevicePtr remote = addLogicalDrive(arrayB, "rl1", 0, "600508B1001C0009");
    offer(remote, DRIVE_INFO);
    offer(model->r1, ACCELERATOR);
    markUnavailable(model->ss, ACCELERATOR, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    const std::string refused = call(Modify::handleLogicalDriveAcceleration, {remote}, {{"caching", "enable"}});
    EXPECT_NE(refused.find("Reason: "), std::string::npos) << refused;
    EXPECT_EQ(performs, PerformLog{});
    offer(model->ss, ACCELERATOR);
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {remote}, {{"caching", "enable"}}), "");
    EXPECT_EQ(performs, PerformLog{accelerated("ss", remote, ADD)});
}

// After the shell has reported a syntax error, the checks still report but nothing runs.
TEST_F(AccelerationTest, NothingChangesAfterASyntaxError)
{
    utils().m_syntaxError = true;
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {model->ld1}, {{"caching", "on"}}), INVALID_SETTING);
    EXPECT_EQ(call(Modify::handleLogicalDriveAcceleration, {model->ld1}, {{"caching", "enable"}}), "");
    EXPECT_EQ(performs, PerformLog{});
}

} // namespace
