#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyDriveHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// erase, stoperase and enableeraseddrive on the test model: the pattern sent, the consents a
// drive's role asks for, deleteaftererase, and the devices that do not offer the operation.
namespace {

using namespace ModifyTest;
namespace Maintenance = Interface::ConfigMod::LogicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* ERASE = Maintenance::OPERATION_WRITE_ERASE_DRIVE;
constexpr const char* STOP = Maintenance::OPERATION_WRITE_STOP_DRIVE_ERASE;
constexpr const char* ENABLE = Maintenance::OPERATION_WRITE_ENABLE_ERASED_DRIVE;
constexpr const char* PATTERN = Volume::ATTR_NAME_ERASE_PATTERN;

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;
const std::string PATTERNS =
    "\nAvailable options are:\n   zero (default value)\n   random_zero\n   random_random_zero\n";
const std::string DELETE_NOTICE =
    "The \"deleteaftererase=no\" option is no longer supported. The logical drive is always deleted after the erase "
    "operation is completed.\n";
const std::string DELETE_REFUSAL =
    "\nError: \"deleteaftererase\"- Invalid parameters.\n\nAvailable options are:\n   yes\n   no\n";

std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

Perform erased(const std::string& device, const std::string& pattern)
{
    return performed(device, ERASE, {{PATTERN, pattern}});
}

class EraseTest : public ModifyFixture {
protected:
    // The erase as the operation offers it to every drive: zero (the default) and the two
    // random patterns.
    StandInOperation& offerErase(const DevicePtr& device)
    {
        return offer(device, ERASE,
                     capabilityTree({choices(PATTERN, {{Volume::ATTR_VALUE_ERASE_PATTERN_2, false, true},
                                                       {Volume::ATTR_VALUE_ERASE_PATTERN_3},
                                                       {Volume::ATTR_VALUE_ERASE_PATTERN_4}})}));
    }
};

struct EraseCase {
    const char* name;
    const char* parameters;
    std::string output;
    PerformLog performs;
    std::int32_t code;
};

void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }

class ErasePatterns : public EraseTest, public ::testing::WithParamInterface<EraseCase> {};

// An unassigned drive needs no consent.
TEST_P(ErasePatterns, OfAnUnassignedDrive)
{
    const EraseCase& c = GetParam();
    offerErase(model->u1);
    EXPECT_EQ(run(std::string("controller slot=1 physicaldrive 1I:1:3 modify erase ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.performs);
    EXPECT_EQ(CError::m_nErrorCode, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Erase, ErasePatterns,
    ::testing::Values(
        EraseCase{"TheDefaultPattern", "", "", {erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)}, 0},
        EraseCase{"DefaultNamed", "erasepattern=default", "", {erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)}, 0},
        EraseCase{
            "ARandomPattern", "erasepattern=random_zero", "", {erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_3)}, 0},
        EraseCase{
            "LowLevelFormatIsNeverOffered",
            "erasepattern=low_level_format",
            "\n"
            "Error: \"erasepattern=low_level_format\" is not a valid option for physicaldrive \n"
            "       1I:1:3\n" +
                PATTERNS + "\n",
            {},
            1},
        EraseCase{"Query", "erasepattern=?", PATTERNS + "\n", {}, 0},
        EraseCase{
            "DeleteAfterEraseYes", "deleteaftererase=yes", "", {erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)}, 0},
        EraseCase{"DeleteAfterEraseNoIsANotice",
                  "deleteaftererase=no",
                  DELETE_NOTICE,
                  {erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)},
                  0},
        EraseCase{"DeleteAfterEraseOtherwiseRefused", "deleteaftererase=maybe", DELETE_REFUSAL, {}, 1},
        EraseCase{"DeleteAfterEraseQueryRefusedToo", "deleteaftererase=?", DELETE_REFUSAL, {}, 1},
        EraseCase{"Leftover",
                  "raid=5",
                  syntaxError("controller slot=1 physicaldrive 1I:1:3 modify erase raid=5", "raid"),
                  {},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConsentCase {
    const char* name;
    const char* driveType;
    bool activeSpare;
    bool unsupportedMember;
    int refusals; // confirmation warnings printed without forced
};

void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

class EraseConsents : public EraseTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(EraseConsents, FollowTheDrivesRole)
{
    const ConsentCase& c = GetParam();
    const DevicePtr drive =
        addDrive(model->c1, "d1", 7, "2E", "1", "1", c.driveType,
                 {{Drive::ATTR_NAME_IS_ACTIVE_SPARE,
                   c.activeSpare ? Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE : Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE},
                  {Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER,
                   c.unsupportedMember ? Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE : "no"}});
    offerErase(drive);
    std::string refusals;
    for (int count = 0; count < c.refusals; ++count) {
        refusals += FORCED_REFUSAL;
    }
    EXPECT_EQ(call(Modify::handleErase, {drive}, {{"erase", ""}}), refusals);
    EXPECT_EQ(performs, c.refusals == 0 ? PerformLog{erased("d1", Volume::ATTR_VALUE_ERASE_PATTERN_2)} : PerformLog{});
    EXPECT_EQ(call(Modify::handleErase, {drive}, {{"erase", ""}}, true), "");
    EXPECT_EQ(performs, PerformLog{erased("d1", Volume::ATTR_VALUE_ERASE_PATTERN_2)});
}

INSTANTIATE_TEST_SUITE_P(
    Erase, EraseConsents,
    ::testing::Values(ConsentCase{"Unassigned", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, false, false, 0},
                      ConsentCase{"IdleSpare", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE, false, false, 0},
                      ConsentCase{"ActiveSpare", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE, true, false, 1},
                      ConsentCase{"DataDrive", Drive::ATTR_VALUE_DRIVE_TYPE_DATA, false, false, 1},
                      ConsentCase{"DataDriveOfAnUnsupportedConfiguration", Drive::ATTR_VALUE_DRIVE_TYPE_DATA, false,
                                  true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EraseTest, ALogicalDriveNeedsForcedAndAnswersItsQueryOnlyThen)
{
    offerErase(model->ld1);
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify erase erasepattern=?"), FORCED_REFUSAL);
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify erase forced erasepattern=?"), PATTERNS + "\n");
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify erase"), FORCED_REFUSAL);
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify erase forced"), "");
    EXPECT_EQ(performs, PerformLog{erased("ld1", Volume::ATTR_VALUE_ERASE_PATTERN_2)});
}

// Once an error is recorded no later device is erased; each device is erased in its own turn.
TEST_F(EraseTest, ADeviceWithoutTheEraseStopsTheDevicesAfterIt)
{
    offerErase(model->u1);
    offerErase(model->ld1);
    EXPECT_EQ(call(Modify::handleErase, {model->u1, model->a2, model->ld1}, {{"erase", ""}}, true), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)});
}

TEST_F(EraseTest, AFailedEraseIsReportedAndStopsTheDevicesAfterIt)
{
    offerErase(model->u1).status = Result::ATTR_VALUE_STATUS_FAILURE;
    offerErase(model->ld1);
    EXPECT_EQ(call(Modify::handleErase, {model->u1, model->ld1}, {{"erase", ""}}, true), INCOMPLETE);
    EXPECT_EQ(performs, PerformLog{erased("u1", Volume::ATTR_VALUE_ERASE_PATTERN_2)});
}

// A refused consent keeps that device and every later one from being erased; the later
// ones still make their own points.
TEST_F(EraseTest, ARefusedConsentStopsTheErasesAfterIt)
{
    offerErase(model->ld1);
    offerErase(model->ld2);
    EXPECT_EQ(call(Modify::handleErase, {model->ld1, model->ld2}, {{"erase", ""}}), FORCED_REFUSAL + FORCED_REFUSAL);
    EXPECT_EQ(performs, PerformLog{});
}

TEST_F(EraseTest, AControllerWithConfigurationWarningsNeedsForced)
{
    publish(*model->c1, Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
            "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OTHER");
    offerErase(model->c1);
    const std::string refused = call(Modify::handleErase, {model->c1}, {{"erase", ""}});
    EXPECT_NE(refused.find("\nController: "), std::string::npos) << refused;
    EXPECT_TRUE(refused.ends_with(FORCED_REFUSAL)) << refused;
    EXPECT_EQ(performs, PerformLog{});
}

// stoperase and enableeraseddrive read no parameters: whatever follows stays unread.
TEST_F(EraseTest, StopEraseTriesEveryDevice)
{
    offer(model->u1, STOP);
    offer(model->a1, STOP).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(call(Modify::handleStopErase, {model->u1, model->a2, model->a1}, {{"stoperase", "?"}, {"raid", "5"}}),
              UNSUPPORTED + INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{performed("u1", STOP), performed("a1", STOP)}));
}

TEST_F(EraseTest, EnableErasedDrivePassesOverDevicesThatAreNoPhysicalDrives)
{
    offer(model->u1, ENABLE);
    offer(model->ld1, ENABLE);
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify enableeraseddrive raid=5"), "");
    EXPECT_EQ(performs, PerformLog{performed("u1", ENABLE)});
    EXPECT_EQ(call(Modify::handleEnableErasedDrive, {model->u1, model->ld1, model->a2}, {{"enableeraseddrive", ""}}),
              UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{performed("u1", ENABLE)});
}

TEST_F(EraseTest, EnableErasedDriveRefusesAFirstTargetThatIsNoPhysicalDriveOnce)
{
    offer(model->u1, ENABLE);
    EXPECT_EQ(call(Modify::handleEnableErasedDrive, {model->ld1, model->u1}, {{"enableeraseddrive", ""}}),
              "\nError: The specified target must be a physical drive.\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

} // namespace
