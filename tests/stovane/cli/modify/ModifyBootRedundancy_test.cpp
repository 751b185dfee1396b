#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "tests/stovane/cli/modify/ModifyBootFixture.h"

// The redundantcontroller and preferredpathmode settings of modify on the test model: their
// checks in order, the forced point of the disable, which device performs each operation,
// and the values the preferred path mode sends.
namespace {

using namespace ModifyBootTest;
namespace ConfigMod = Interface::ConfigMod;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

constexpr const char* DISABLE_OTHER = ConfigMod::ArrayController::OPERATION_WRITE_DISABLE_OTHER_CONTROLLER;
constexpr const char* SET_SUBMODE = ConfigMod::StorageSystem::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE;
constexpr const char* SUBMODE = StorageSystem::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE;
constexpr const char* EXPLICIT = StorageSystem::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT;
constexpr const char* IMPLICIT = StorageSystem::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT;
// The listing names the values by the words the command takes.
const std::string MODE_OPTIONS = "\nAvailable options are:\n   manual (current value)\n   automatic (default value)\n\n";


class RedundancyTest : public BootFixture {
protected:
    std::string disableOther(const std::vector<DevicePtr>& targets, const std::string& value, bool forced,
                             CLI_HELPERS::ParameterList more = {})
    {
        CLI_HELPERS::ParameterList parameters{{"redundantcontroller", value}};
        parameters.insert(parameters.end(), more.begin(), more.end());
        return call(Modify::handleRedundantController, targets, parameters, forced);
    }

    std::string setPathMode(const std::vector<DevicePtr>& targets, const std::string& value,
                            CLI_HELPERS::ParameterList more = {}, bool forced = false)
    {
        CLI_HELPERS::ParameterList parameters{{"preferredpathmode", value}};
        parameters.insert(parameters.end(), more.begin(), more.end());
        return call(Modify::handlePreferredPathMode, targets, parameters, forced);
    }

    // The storage system offers the submode with its two values, explicit being current.
    void offerSubmode()
    {
        offer(model->ss, SET_SUBMODE, capabilityTree({choices(SUBMODE, {{EXPLICIT, true}, {IMPLICIT, false, true}})}));
    }
};

struct DisableRefusal {
    const char* name;
    const char* target;  // c1 or ld1
    std::string value;
    bool forced;
    CLI_HELPERS::ParameterList more;
    std::string printed;
};

void PrintTo(const DisableRefusal& c, std::ostream* out) { *out << c.name; }

class RedundantControllerRefusals : public RedundancyTest, public ::testing::WithParamInterface<DisableRefusal> {};

TEST_P(RedundantControllerRefusals, DisableNothing)
{
    const DisableRefusal& c = GetParam();
    offer(model->c1, DISABLE_OTHER);
    const DevicePtr target = std::string(c.target) == "c1" ? DevicePtr(model->c1) : model->ld1;
    EXPECT_EQ(disableOther({target}, c.value, c.forced, c.more), c.printed);
    EXPECT_EQ(performs, PerformLog{});
}

INSTANTIATE_TEST_SUITE_P(
    Values, RedundantControllerRefusals,
    ::testing::Values(
        // The value itself is the message; there is no option listing.
        DisableRefusal{"Enable", "c1", "enable", true, {}, "\nError: enable\n\n"},
        DisableRefusal{"Query", "c1", "?", true, {}, "\nError: ?\n\n"},
        DisableRefusal{"EmptyValue", "c1", "", true, {}, "\nError: \n\n"},
        DisableRefusal{"DisableInCapitals", "c1", "DISABLE", true, {}, "\nError: DISABLE\n\n"},
        DisableRefusal{"WithoutForced", "c1", "disable", false, {}, FORCED_REFUSAL},
        // After the kind refusal neither the value nor the forced point is looked at.
        DisableRefusal{"ALogicalDrive", "ld1", "enable", false, {}, NOT_A_CONTROLLER},
        DisableRefusal{"LeftoverParameter", "c1", "enable", false, {{"ssp", "on"}},
                       leftoverLines("modify") + leftoverError("ssp")}),
    [](const ::testing::TestParamInfo<DisableRefusal>& info) { return std::string(info.param.name); });

// The controller of a storage system disables its partner itself: the operation is not
// handed to the storage system.
TEST_F(RedundancyTest, EachControllerDisablesItsOwnPartner)
{
    offer(model->c1, DISABLE_OTHER);
    offer(model->r1, DISABLE_OTHER);
    offer(model->ss, DISABLE_OTHER);
    EXPECT_EQ(disableOther({model->c1, model->r1}, "disable", true), "");
    EXPECT_EQ(performs, (PerformLog{performed("c1", DISABLE_OTHER), performed("r1", DISABLE_OTHER)}));
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(RedundancyTest, TheFirstRefusedControllerEndsTheDisable)
{
    offer(model->r1, DISABLE_OTHER);
    EXPECT_EQ(disableOther({model->c1, model->r1}, "disable", true), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});

    offer(model->c1, DISABLE_OTHER).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(disableOther({model->c1, model->r1}, "disable", true), INCOMPLETE);
    EXPECT_EQ(performs, PerformLog{performed("c1", DISABLE_OTHER)});
}

struct PathModeCase {
    const char* name;
    std::string value;
    bool forced;
    const char* sent;
};

void PrintTo(const PathModeCase& c, std::ostream* out) { *out << c.name; }

class PreferredPathModeValues : public RedundancyTest, public ::testing::WithParamInterface<PathModeCase> {};

// The controller of the storage system hands the setting to the storage system; forced
// changes nothing.
TEST_P(PreferredPathModeValues, ReachTheStorageSystem)
{
    const PathModeCase& c = GetParam();
    offerSubmode();
    EXPECT_EQ(setPathMode({model->r1}, c.value, {}, c.forced), "");
    EXPECT_EQ(performs, PerformLog{performed("ss", SET_SUBMODE, {{SUBMODE, c.sent}})});
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, PreferredPathModeValues,
                         ::testing::Values(PathModeCase{"Manual", "manual", false, EXPLICIT},
                                           PathModeCase{"Automatic", "automatic", false, IMPLICIT},
                                           PathModeCase{"ManualForced", "manual", true, EXPLICIT}),
                         [](const ::testing::TestParamInfo<PathModeCase>& info) { return std::string(info.param.name); });

TEST_F(RedundancyTest, PreferredPathModeQueryListsTheModes)
{
    offerSubmode();
    const std::string printed = setPathMode({model->r1}, "?");
    EXPECT_EQ(printed, MODE_OPTIONS);
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(RedundancyTest, PreferredPathModeRefusals)
{
    offerSubmode();
    const std::string refused = setPathMode({model->r1}, "fast");
    EXPECT_EQ(refused, "\nError: \"preferredpathmode=fast\" is not a valid option for Unknown Controller\n" +
                           MODE_OPTIONS);
    EXPECT_EQ(setPathMode({model->ld1}, "manual"), NOT_A_CONTROLLER);
    EXPECT_EQ(setPathMode({model->r1}, "manual", {{"ssp", "on"}}), leftoverLines("modify") + leftoverError("ssp"));
    EXPECT_EQ(performs, PerformLog{});
}

// A controller outside a storage system, and a storage system without the operation, do
// not offer the mode; its query then gets the same answer.
TEST_F(RedundancyTest, PreferredPathModeWithoutTheOperation)
{
    EXPECT_EQ(setPathMode({model->c1}, "manual"), UNSUPPORTED);
    EXPECT_EQ(setPathMode({model->r1}, "?"), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
}

} // namespace
