#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/ConfigModNames.h"
#include "tests/stovane/cli/modify/ModifyBootFixture.h"

// The bootcontroller setting of modify on the test model: the offline-environment test, the
// value, target and count checks with their order, the "?" answer, the search for the
// present boot controller and the operation that makes the target the boot controller.
namespace {

using namespace ModifyBootTest;

constexpr const char* SET_BOOT_CONTROLLER = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_BOOT_CONTROLLER;
const std::string OPTIONS = "\nAvailable options are:\n   enable\n\n";
const std::string ONE_CONTROLLER_ONLY = "\n"
                                        "Error: Only one controller can be specified for this operation.\n"
                                        "\n";

class BootControllerTest : public BootFixture {
protected:
    void SetUp() override
    {
        BootFixture::SetUp();
        setZamcli("TRUE");
        c2 = addLocalController(root, "c2", "2", "P2");
        markBootController(c2);
    }

    static void markBootController(const DevicePtr& controller)
    {
        publish(*controller, Controller::ATTR_NAME_IS_BOOT_CONTROLLER, Controller::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    }

    std::string setBootController(const std::vector<DevicePtr>& targets, const std::string& value,
                                  CLI_HELPERS::ParameterList more = {})
    {
        CLI_HELPERS::ParameterList parameters{{"bootcontroller", value}};
        parameters.insert(parameters.end(), more.begin(), more.end());
        return call(Modify::handleBootController, targets, parameters);
    }


    ControllerNode c2;
};

// Outside the offline environment nothing is taken or checked: only the refusal is printed.
TEST_F(BootControllerTest, OnlyTheExactWordTRUEMarksTheOfflineEnvironment)
{
    offer(model->c1, SET_BOOT_CONTROLLER);
    for (const char* zamcli : {static_cast<const char*>(nullptr), "true", "TRUE ", "", "True"}) {
        setZamcli(zamcli);
        const std::string printed = setBootController({model->ld1, model->c1}, "?", {{"ssp", "on"}});
        const std::string shown = zamcli ? zamcli : "(unset)";
        EXPECT_EQ(printed, OFFLINE_ONLY) << shown;
        EXPECT_EQ(heldBack(), "") << shown;
        EXPECT_EQ(utils().m_parameters, (CLI_HELPERS::ParameterList{{"bootcontroller", "?"}, {"ssp", "on"}})) << shown;
        EXPECT_EQ(CError::m_nErrorCode, 1) << shown;
    }
    EXPECT_TRUE(performs.empty());
}

struct AnswerCase {
    const char* name;
    std::vector<std::string> targets;  // labels: "c1", "c2", "ld1"
    std::string value;
    CLI_HELPERS::ParameterList more;
    std::string errors;      // printed at once
    std::string heldBack;    // printed by the printer at the end of the command
    std::int32_t code;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class BootControllerAnswers : public BootControllerTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    DevicePtr device(const std::string& label) const
    {
        return label == "c1" ? DevicePtr(model->c1) : label == "c2" ? DevicePtr(c2) : model->ld1;
    }
};

// Refusals and the query: the operation is offered on both controllers but never performed.
TEST_P(BootControllerAnswers, PerformNothing)
{
    const AnswerCase& c = GetParam();
    offer(model->c1, SET_BOOT_CONTROLLER);
    offer(c2, SET_BOOT_CONTROLLER);
    std::vector<DevicePtr> targets;
    for (const std::string& label : c.targets) {
        targets.push_back(device(label));
    }
    EXPECT_EQ(setBootController(targets, c.value, c.more), c.errors);
    EXPECT_EQ(heldBack(), c.heldBack);
    EXPECT_EQ(CError::m_nErrorCode, c.code);
    EXPECT_EQ(performs, PerformLog{});
}

INSTANTIATE_TEST_SUITE_P(
    Values, BootControllerAnswers,
    ::testing::Values(
        AnswerCase{"QueryListsEnable", {"c1"}, "?", {}, "", OPTIONS, 0},
        AnswerCase{"QueryOnALogicalDriveFollowsTheKindRefusal", {"ld1"}, "?", {}, NOT_A_CONTROLLER, OPTIONS, 1},
        AnswerCase{"QueryOnTwoControllersFollowsTheCountRefusal", {"c1", "c2"}, "?", {}, ONE_CONTROLLER_ONLY, OPTIONS,
                   1},
        AnswerCase{"EnableOnTwoControllers", {"c1", "c2"}, "enable", {}, ONE_CONTROLLER_ONLY + INVALID_PARAMETERS, "",
                   1},
        // The count is checked after the kind, whatever the kind check found.
        AnswerCase{"EnableOnALogicalDriveAndAController",
                   {"ld1", "c1"},
                   "enable",
                   {},
                   NOT_A_CONTROLLER + ONE_CONTROLLER_ONLY + INVALID_PARAMETERS,
                   "",
                   1},
        AnswerCase{"Disable", {"c1"}, "disable", {}, INVALID_PARAMETERS, "", 1},
        AnswerCase{"EmptyValue", {"c1"}, "", {}, INVALID_PARAMETERS, "", 1},
        AnswerCase{"EnableInCapitals", {"c1"}, "ENABLE", {}, INVALID_PARAMETERS, "", 1},
        // After the leftover report the kind check is skipped, and "enable" is refused.
        AnswerCase{"LeftoverParameter",
                   {"ld1"},
                   "enable",
                   {{"ssp", "on"}},
                   leftoverError("ssp") + INVALID_PARAMETERS,
                   leftoverLines("modify"),
                   1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(BootControllerTest, AnotherControllerBecomesTheBootController)
{
    offer(model->c1, SET_BOOT_CONTROLLER);
    EXPECT_EQ(setBootController({model->c1}, "enable"), "");
    EXPECT_EQ(performs, PerformLog{performed("c1", SET_BOOT_CONTROLLER)});
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(BootControllerTest, ThePresentBootControllerIsLeftAlone)
{
    offer(c2, SET_BOOT_CONTROLLER);
    EXPECT_EQ(setBootController({c2}, "enable"), "");
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// Of two marked controllers the first in the tree's order is the boot controller; the
// second one is not, and can become it.
TEST_F(BootControllerTest, TheFirstMarkedControllerIsTheBootController)
{
    const ControllerNode c3 = addLocalController(root, "c3", "3", "P3");
    markBootController(c3);
    offer(c3, SET_BOOT_CONTROLLER);
    EXPECT_EQ(setBootController({c3}, "enable"), "");
    EXPECT_EQ(performs, PerformLog{performed("c3", SET_BOOT_CONTROLLER)});
}

// A remote controller's mark does not count: the local c2 stays the one compared with.
TEST_F(BootControllerTest, OnlyLocalControllersAreSearched)
{
    markBootController(model->r1);
    offer(model->r1, SET_BOOT_CONTROLLER);
    EXPECT_EQ(setBootController({model->r1}, "enable"), "");
    EXPECT_EQ(performs, PerformLog{performed("r1", SET_BOOT_CONTROLLER)});
}

// Without any boot controller the target is not the boot controller either.
TEST_F(BootControllerTest, WithoutABootControllerTheTargetBecomesIt)
{
    publish(*c2, Controller::ATTR_NAME_IS_BOOT_CONTROLLER, Controller::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE);
    offer(model->c1, SET_BOOT_CONTROLLER);
    EXPECT_EQ(setBootController({model->c1}, "enable"), "");
    EXPECT_EQ(performs, PerformLog{performed("c1", SET_BOOT_CONTROLLER)});
}

TEST_F(BootControllerTest, AControllerWithoutTheOperationCannotBecomeIt)
{
    markUnavailable(model->c1, SET_BOOT_CONTROLLER,
                    Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    EXPECT_EQ(setBootController({model->c1}, "enable"),
              "\nError: Vantis Tuvell in Slot 1 cannot be set as the boot controller.\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(BootControllerTest, AFailedOperationIsReported)
{
    offer(model->c1, SET_BOOT_CONTROLLER).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(setBootController({model->c1}, "enable"), INCOMPLETE);
    EXPECT_EQ(performs.size(), 1u);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(BootControllerTest, TheSettingItselfRefusesANonController)
{
    DevicePtr drive = model->ld1;
    CError::m_nErrorCode = 0;
    session->setBootController(drive);
    EXPECT_EQ(takeOutput(), NOT_A_CONTROLLER);
}

// Through the shell: "forced" is taken out by the frame and changes nothing here.
TEST_F(BootControllerTest, ForcedChangesNothing)
{
    offer(model->c1, SET_BOOT_CONTROLLER);
    for (const char* command : {"controller slot=1 modify bootcontroller=enable",
                                "controller slot=1 modify forced bootcontroller=enable"}) {
        run(command);
        EXPECT_EQ(performs, PerformLog{performed("c1", SET_BOOT_CONTROLLER)}) << command;
        EXPECT_EQ(CError::m_nErrorCode, 0) << command;
    }
}

} // namespace
