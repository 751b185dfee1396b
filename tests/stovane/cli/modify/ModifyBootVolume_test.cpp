#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/BootVolumeNames.h"
#include "interface/ConfigModNames.h"
#include "tests/stovane/cli/modify/ModifyBootFixture.h"

// The bootvolume setting of modify on the test model: the offline-environment test, the
// checks that report independently of one another, the "?" answer, the device that owns the
// boot-volume slots, and the arguments of each value.
namespace {

using namespace ModifyBootTest;
namespace BootVolume = Interface::ConfigMod::ArrayController;

constexpr const char* SET_BOOT_VOLUME = BootVolume::OPERATION_WRITE_SET_BOOT_VOLUME;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr const char* PRECEDENCE = BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE;
constexpr const char* PRIMARY = BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY;
constexpr const char* SECONDARY = BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY;
const std::string ZERO_IDENTIFIER = "00000000000000000000000000000000";
const std::string OPTIONS = "\nAvailable options are:\n   primary\n   secondary\n   none\n\n";
const std::string ONE_LOGICAL_DRIVE_ONLY = "\n"
                                           "Error: Only one logical drive can be specified for this operation.\n"
                                           "\n";

Perform bootVolumePerform(const std::string& device, const std::string& identifier, const char* precedence)
{
    return performed(device, SET_BOOT_VOLUME, {{UNIQUE_ID, identifier}, {PRECEDENCE, precedence}});
}

// Beside the model: a logical drive [ld3] of controller r1 in the storage system, and a
// remote volume [rv1] presented by controller c1.
class BootVolumeTest : public BootFixture {
protected:
    void SetUp() override
    {
        BootFixture::SetUp();
        setZamcli("TRUE");
        const DevicePtr arrayB = addArray(model->r1, "B", 0, "A");
        ld3 = addLogicalDrive(arrayB, "ld3", 0, "600508B1001C0003");
        rv1 = addRemoteVolume(model->c1, "rv1", "1", "600508B1E967D7B270FDD32D00000001");
    }

    std::string setBootVolume(const std::vector<DevicePtr>& targets, const std::string& value,
                              CLI_HELPERS::ParameterList more = {})
    {
        CLI_HELPERS::ParameterList parameters{{"bootvolume", value}};
        parameters.insert(parameters.end(), more.begin(), more.end());
        return call(Modify::handleBootVolume, targets, parameters);
    }

    DevicePtr ld3, rv1;
};

TEST_F(BootVolumeTest, OnlyTheExactWordTRUEMarksTheOfflineEnvironment)
{
    offer(model->c1, SET_BOOT_VOLUME);
    for (const char* zamcli : {static_cast<const char*>(nullptr), "true", "TRUE "}) {
        setZamcli(zamcli);
        const std::string shown = zamcli ? zamcli : "(unset)";
        EXPECT_EQ(setBootVolume({model->c1, model->ld1}, "?", {{"ssp", "on"}}), OFFLINE_ONLY) << shown;
        EXPECT_EQ(heldBack(), "") << shown;
        EXPECT_EQ(CError::m_nErrorCode, 1) << shown;
    }
    EXPECT_EQ(performs, PerformLog{});
}

struct ValueCase {
    const char* name;
    const char* target;  // ld1, ld2, ld3 or rv1
    std::string value;
    PerformLog sent;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class BootVolumeValues : public BootVolumeTest, public ::testing::WithParamInterface<ValueCase> {};

// The operation is offered where the model's volumes have their slots: on c1 and, for the
// controller r1 of the storage system, on the storage system.
TEST_P(BootVolumeValues, SendTheSlotsTheValueNames)
{
    const ValueCase& c = GetParam();
    offer(model->c1, SET_BOOT_VOLUME);
    offer(model->ss, SET_BOOT_VOLUME);
    const std::string label = c.target;
    const DevicePtr target = label == "ld1" ? model->ld1 : label == "ld2" ? model->ld2 : label == "ld3" ? ld3 : rv1;
    EXPECT_EQ(setBootVolume({target}, c.value), "");
    EXPECT_EQ(heldBack(), "");
    EXPECT_EQ(performs, c.sent);
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BootVolumeValues,
    ::testing::Values(
        ValueCase{"Primary", "ld1", "primary", {bootVolumePerform("c1", "600508B1001C0001", PRIMARY)}},
        ValueCase{"SecondaryWritesOnlyTheSecondarySlot",
                  "ld2",
                  "secondary",
                  {bootVolumePerform("c1", "600508B1001C0002", SECONDARY)}},
        ValueCase{"NoneClearsBothSlots",
                  "ld2",
                  "none",
                  {bootVolumePerform("c1", ZERO_IDENTIFIER, PRIMARY), bootVolumePerform("c1", ZERO_IDENTIFIER, SECONDARY)}},
        ValueCase{"TheStorageSystemOwnsTheSlotsOfItsController",
                  "ld3",
                  "primary",
                  {bootVolumePerform("ss", "600508B1001C0003", PRIMARY)}},
        ValueCase{"ARemoteVolume",
                  "rv1",
                  "secondary",
                  {bootVolumePerform("c1", "600508B1E967D7B270FDD32D00000001", SECONDARY)}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::vector<const char*> targets;  // c1, ld1 or ld2
    std::string value;
    CLI_HELPERS::ParameterList more;
    std::string errors;    // printed at once
    std::string heldBack;  // printed by the printer at the end of the command
    std::int32_t code;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class BootVolumeRefusals : public BootVolumeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BootVolumeRefusals, PerformNothing)
{
    const RefusalCase& c = GetParam();
    offer(model->c1, SET_BOOT_VOLUME);
    std::vector<DevicePtr> targets;
    for (const std::string label : c.targets) {
        targets.push_back(label == "c1" ? DevicePtr(model->c1) : label == "ld1" ? model->ld1 : model->ld2);
    }
    EXPECT_EQ(setBootVolume(targets, c.value, c.more), c.errors);
    EXPECT_EQ(heldBack(), c.heldBack);
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(CError::m_nErrorCode, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BootVolumeRefusals,
    ::testing::Values(
        RefusalCase{"QueryListsTheValues", {"ld1"}, "?", {}, "", OPTIONS, 0},
        RefusalCase{"QueryOnAControllerFollowsTheKindRefusal", {"c1"}, "?", {}, NOT_A_LOGICAL_DRIVE, OPTIONS, 1},
        RefusalCase{"TwoLogicalDrives", {"ld1", "ld2"}, "primary", {}, ONE_LOGICAL_DRIVE_ONLY, "", 1},
        RefusalCase{"AController", {"c1"}, "primary", {}, NOT_A_LOGICAL_DRIVE, "", 1},
        // The leftover, kind and count checks each report, whatever came before.
        RefusalCase{"EveryCheckReportsBeforeTheQuery",
                    {"c1", "ld1"},
                    "?",
                    {{"ssp", "on"}},
                    leftoverError("ssp") + NOT_A_LOGICAL_DRIVE + ONE_LOGICAL_DRIVE_ONLY,
                    leftoverLines("modify") + OPTIONS,
                    1},
        RefusalCase{"LeftoverParameter", {"ld1"}, "primary", {{"ssp", "on"}}, leftoverError("ssp"),
                    leftoverLines("modify"), 1},
        RefusalCase{"UnknownValue", {"ld1"}, "first", {}, INVALID_PARAMETERS, "", 1},
        RefusalCase{"ValueInCapitals", {"ld1"}, "Primary", {}, INVALID_PARAMETERS, "", 1},
        RefusalCase{"EmptyValue", {"ld1"}, "", {}, INVALID_PARAMETERS, "", 1}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Every value, "none" included, needs the operation on the device that owns the slots.
TEST_F(BootVolumeTest, AnOwnerWithoutTheOperationRefusesEveryValue)
{
    offer(model->c1, SET_BOOT_VOLUME);
    for (const char* value : {"primary", "secondary", "none"}) {
        EXPECT_EQ(setBootVolume({ld3}, value), "\nError: logicaldrive 1 cannot be set as the boot volume.\n\n") << value;
        EXPECT_EQ(performs, PerformLog{}) << value;
    }
}

// A volume below no array controller has no slots to be written.
TEST_F(BootVolumeTest, AVolumeWithoutAControllerCannotBeTheBootVolume)
{
    const DevicePtr looseArray = addArray(root, "loose", 0, "A");
    const DevicePtr loose = addLogicalDrive(looseArray, "ld9", 4, "600508B1001C0009");
    offer(model->c1, SET_BOOT_VOLUME);
    EXPECT_EQ(setBootVolume({loose}, "primary"), "\nError: logicaldrive 5 cannot be set as the boot volume.\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

// The secondary slot is cleared even when clearing the primary one failed; each failure is
// reported.
TEST_F(BootVolumeTest, NoneRunsBothOperationsWhateverTheFirstReturned)
{
    offer(model->c1, SET_BOOT_VOLUME).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(setBootVolume({model->ld1}, "none"), INCOMPLETE + INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{bootVolumePerform("c1", ZERO_IDENTIFIER, PRIMARY),
                                    bootVolumePerform("c1", ZERO_IDENTIFIER, SECONDARY)}));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(BootVolumeTest, TheSettingItselfChecksValueAndKind)
{
    offer(model->c1, SET_BOOT_VOLUME);
    session->setBootVolume(model->ld1, "both");
    EXPECT_EQ(takeOutput(), INVALID_PARAMETERS);
    session->setBootVolume(model->c1, "primary");
    EXPECT_EQ(takeOutput(), NOT_A_LOGICAL_DRIVE);
    EXPECT_EQ(performs, PerformLog{});
}

} // namespace
