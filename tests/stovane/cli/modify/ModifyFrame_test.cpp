/*
 * Tests the part of modify that lies around the single settings: what is answered before a handler
 * runs, how a name leads to its handler, and how one keyword is checked and sent to its targets.
 * The frame tests send whole command lines through run() and look at the text, the remaining
 * parameters, the resolved targets and the error code. The keyword tests bypass that frame: they
 * hand call() a small handler with targets and parameters, then compare the text, the performs log
 * and the error code.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/modify/ModifyDispatch.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// The modify command's frame through the shell on the test model: "forced" anywhere, the
// empty parameter list, parameters modify does not handle, the configuration warning and its
// consent, and the generic keyword setting with its target, leftover and runner rules.
namespace {

using namespace ModifyTest;
namespace ConfigMod = Interface::ConfigMod;

constexpr const char* MANAGE = ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
constexpr const char* REBUILD_PRIORITY = Controller::ATTR_NAME_REBUILD_PRIORITY;

const std::string EXPECTING = "\nError: Expecting \"<target> modify [param[=value]]\"\n\n";
const std::string INVALID = "\nError: Invalid parameters.\n\n";
using TestSupport::FORCED_REFUSAL;
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string NOT_A_SEP = "\nError: The specified target must be a SEP.\n\n";
using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;
// Only the start of the warning. The tests look for it at position 0 and do not compare what
// follows it.
const std::string DISABLED_WARNING = "\n\nController: ";

std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

CapabilityPtr priorities()
{
    // Users type and see shorter keywords than the values sent: the HIGH value is high. MEDIUM
    // carries both flags, current and default, so it is also what the keyword default stands for.
    return capabilityTree({choices(REBUILD_PRIORITY, {{"ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
                                                      {"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", true, true},
                                                      {"ATTR_VALUE_REBUILD_PRIORITY_LOW"}})});
}

// The generic keyword setting of the rebuild priority, as its handler calls it.
void setRebuildPriority(Modify::ModifyRun& run)
{
    // The arguments are the parameter to take from the list, the attribute and the operation to
    // send, the device type a target must have, and the text printed when it has another type.
    run.utils.modifyOptionParameter("rebuildpriority", REBUILD_PRIORITY, MANAGE,
                                    Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                    "The specified target must be a controller.");
}

// The same path with a SEP as the required type, which shows that the target check and its text
// follow the arguments.
void setSepZoning(Modify::ModifyRun& run)
{
    run.utils.modifyOptionParameter("sepzoning", ConfigMod::SEP::ATTR_NAME_ENABLE_SEP_ZONING,
                                    ConfigMod::SEP::OPERATION_WRITE_SET_SEP_ZONING,
                                    Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP,
                                    "The specified target must be a SEP.");
}

// The frame alone: what it answers before any handler, and what it leaves the handler.
struct FrameCase {
    const char* name;
    const char* command;
    std::string output;
    // What is still in the parameter list after the run: nothing once the handler has taken its
    // setting, the refused parameter when the frame stopped first.
    CLI_HELPERS::ParameterList leftForHandler;
    std::int32_t code;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class ModifyFrameCases : public ModifyFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ModifyFrameCases, AnswersBeforeTheHandler)
{
    const FrameCase& c = GetParam();
    // The two cases that reach the handler need this offer; without it they would not end with
    // error code 0.
    offer(model->c1, MANAGE, priorities());
    EXPECT_EQ(run(c.command), c.output);
    EXPECT_EQ(utils().m_parameters, c.leftForHandler);
    EXPECT_EQ(CError::m_nErrorCode, c.code);
}

// The error code is 1 for each refusal and 0 when the handler succeeds. A lone forced is taken out
// and leaves an empty list, which is answered with the expected syntax. sectors and duration have
// no handler in modify, so they stay in the list and give the invalid parameters text.
INSTANTIATE_TEST_SUITE_P(
    Frame, ModifyFrameCases,
    ::testing::Values(
        FrameCase{"ForcedAloneExpectsAParameter", "controller slot=1 modify forced", EXPECTING, {}, 1},
        // The handler takes its setting; a "forced" still in the list would be its leftover.
        FrameCase{"ForcedBeforeTheSettingIsTakenOut", "controller slot=1 modify forced rebuildpriority=high", "", {}, 0},
        FrameCase{"ForcedAfterTheSettingIsTakenOut", "controller slot=1 modify rebuildpriority=high forced", "", {}, 0},
        FrameCase{"ParameterOfCreateIsInvalid", "controller slot=1 modify sectors=32", INVALID, {{"sectors", "32"}}, 1},
        FrameCase{"DurationOnlyFollowsLed", "controller slot=1 modify duration=5", INVALID, {{"duration", "5"}}, 1}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The targets of the model as a modify command line names them; the handler of the first
// parameter (a stand-in of its group) finds them in the target list.
struct TargetCase {
    const char* target;
    std::vector<std::string> labels;
    bool controller;  // the rebuild priority's handler refuses any other first target
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.target; }

class ModelTargets : public ModifyFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ModelTargets, ResolveForModify)
{
    const TargetCase& c = GetParam();
    offer(model->c1, MANAGE, priorities());
    // The setting of r1 runs on ss, so the cases that name r1 need the operation there.
    offer(model->ss, MANAGE, priorities());
    EXPECT_EQ(run(std::string(c.target) + " modify rebuildpriority=high"), c.controller ? "" : NOT_A_CONTROLLER);
    // The list keeps r1 itself even though ss does the work, and it is filled also when the
    // handler refuses the target.
    EXPECT_EQ(labels(utils().m_targetDevices), c.labels);
}

// The target texts contain spaces and signs that GoogleTest does not accept in test names, so
// these cases go by their index, and PrintTo shows the target.
INSTANTIATE_TEST_SUITE_P(Model, ModelTargets,
                         ::testing::Values(TargetCase{"controller slot=1", {"c1"}, true},
                                           TargetCase{"controller serialnumber=r1", {"r1"}, true},
                                           TargetCase{"controller all", {"c1", "r1"}, true},
                                           TargetCase{"controller slot=1 array A", {"A"}, false},
                                           TargetCase{"controller slot=1 logicaldrive all", {"ld1", "ld2"}, false},
                                           TargetCase{"controller slot=1 logicaldrive 2", {"ld2"}, false},
                                           TargetCase{"controller slot=1 physicaldrive 1I:1:3", {"u1"}, false},
                                           TargetCase{"controller slot=1 enclosure 1I:1", {"e1"}, false}));

class ModifyFrameTest : public ModifyFixture {};

TEST_F(ModifyFrameTest, DisabledConfigurationNeedsForced)
{
    offer(model->c1, MANAGE, priorities());
    // This status puts the warning in front of the output with and without forced; forced only
    // decides whether the handler runs after it.
    publish(*model->c1, Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
            Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED);
    const std::string refused = run("controller slot=1 modify rebuildpriority=high");
    EXPECT_EQ(refused.find(DISABLED_WARNING), 0u) << refused;
    EXPECT_NE(refused.find(FORCED_REFUSAL), std::string::npos) << refused;
    // The handler never ran: its parameter is still there.
    EXPECT_EQ(utils().m_parameters, (CLI_HELPERS::ParameterList{{"rebuildpriority", "high"}}));

    const std::string forced = run("controller slot=1 modify rebuildpriority=high forced");
    EXPECT_EQ(forced.find(DISABLED_WARNING), 0u) << forced;
    EXPECT_EQ(forced.find(FORCED_REFUSAL), std::string::npos) << forced;
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(ModifyFrameTest, EveryDispatchRowHasAHandler)
{
    // The names are listed by hand, so a new dispatch row is covered only once its name is added
    // here.
    for (const char* name :
         {"drives", "drivetype", "rebuildpriority", "elevatorsort", "degradedperformanceoptimization",
          "inconsistencyrepairpolicy", "waitforcacheroom", "surfaceanalysiseventnotify", "raid1writebuffering",
          "spareactivationmode", "mnpdelay", "queuedepth", "postprompttimeout", "configurationmode", "sepzoning",
          "expandpriority", "surfacescanpriority", "surfacescandelay", "surfacescanschedule", "surfacescanmode",
          "failpd", "disablepd", "cacheratio", "spares", "led", "logicaldrivelabel", "drivewritecache",
          "redundantcontroller", "number", "raid", "numberparitygroups", "stripesize", "stripsize", "size", "ssp",
          "mask", "unmask", "chassisslot", "preferredpathmode", "chassisname", "adapterid", "connectionname",
          "hostmode", "arrayaccelerator", "caching", "stoperase", "enableeraseddrive", "erase", "reenable",
          "nobatterywritecache", "bootcontroller", "bootvolume", "readcache", "newarray", "pdrescan", "ldrefresh",
          "consolidatespace", "maxlureadcmds", "maxluwritecmds", "sparetype"}) {
        EXPECT_NE(Modify::findModifyHandler(name), nullptr) << name;
    }
    // These must find nothing: the lookup distinguishes case and knows no empty name, and duration
    // and forced have no handler of their own.
    for (const char* name : {"sectors", "duration", "forced", "Rebuildpriority", ""}) {
        EXPECT_EQ(Modify::findModifyHandler(name), nullptr) << name;
    }
}

// The generic keyword setting on chosen targets of the model.
using Targets = std::vector<DevicePtr> (*)(const Model&);

// The cases exist apart from any fixture and cannot hold devices of a model. They hold one of
// these functions instead, which picks the devices once the test has its model.
std::vector<DevicePtr> slotOne(const Model& m) { return {m.c1}; }
std::vector<DevicePtr> logicalDrive(const Model& m) { return {m.ld1}; }
std::vector<DevicePtr> theSep(const Model& m) { return {m.s1}; }
std::vector<DevicePtr> storageSystemController(const Model& m) { return {m.r1}; }
std::vector<DevicePtr> bothControllers(const Model& m) { return {m.c1, m.r1}; }

struct KeywordCase {
    const char* name;
    Modify::ModifyHandler handler;
    Targets targets;
    CLI_HELPERS::ParameterList parameters;
    std::string output;
    PerformLog sent;
    std::int32_t code;
};

void PrintTo(const KeywordCase& c, std::ostream* out) { *out << c.name; }

const Perform HIGH_ON_C1 = performed("c1", MANAGE, {{REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}});
// Expected where r1 is the target, because r1 hands the setting over to ss.
const Perform HIGH_ON_SS = performed("ss", MANAGE, {{REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}});
const std::string PRIORITY_LISTING =
    "\nAvailable options are:\n   high\n   medium (current value) (default value)\n   low\n\n";

// The refusal of a rebuild priority on controller slot 1, with its choices under it.
std::string refusal(const std::string& value)
{
    // The value is echoed as typed, so an empty one gives "rebuildpriority=" with nothing behind
    // it. The listing is the same as for a query.
    return "\nError: \"rebuildpriority=" + value + "\" is not a valid option for Vantis Tuvell in Slot 1\n" +
           PRIORITY_LISTING;
}

class KeywordSettingCases : public ModifyFixture, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordSettingCases, SendsOneCheckedPair)
{
    const KeywordCase& c = GetParam();
    // ld1 offers the operation too, so its refusal can only come from the device type. The
    // conversions give the braced list a single element type, which the range-based loop needs.
    for (const DevicePtr& device : {DevicePtr(model->c1), DevicePtr(model->ss), model->ld1}) {
        offer(device, MANAGE, priorities());
    }
    offer(model->s1, ConfigMod::SEP::OPERATION_WRITE_SET_SEP_ZONING,
          capabilityTree({choices(ConfigMod::SEP::ATTR_NAME_ENABLE_SEP_ZONING,
                                  {{ConfigMod::SEP::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE},
                                   {ConfigMod::SEP::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, true}})}));
    // The last argument takes the place of the typed command line; a syntax error quotes it as it
    // stands, without the parameters.
    EXPECT_EQ(call(c.handler, c.targets(*model), c.parameters, false, "controller slot=1 modify"), c.output);
    EXPECT_EQ(performs, c.sent);
    EXPECT_EQ(CError::m_nErrorCode, c.code);
    // After a success the list must be empty, so the handler has to take its parameter out; after
    // an error parameters may remain.
    EXPECT_TRUE(utils().m_parameters.empty() || c.code != 0);
}

// A query ends with code 0 and sends nothing, while an unknown or empty value is refused with code
// 1. In LeftoverIsReportedBeforeTheTarget both the extra duration and the logical drive are wrong,
// and only the syntax error is printed. With two controllers one operation goes out for each, in
// target order, the second on ss.
INSTANTIATE_TEST_SUITE_P(
    Keyword, KeywordSettingCases,
    ::testing::Values(
        KeywordCase{"KeywordBecomesTheChoice", setRebuildPriority, slotOne, {{"rebuildpriority", "high"}}, "",
                    {HIGH_ON_C1}, 0},
        KeywordCase{"DefaultIsTheDefaultChoice", setRebuildPriority, slotOne, {{"rebuildpriority", "default"}}, "",
                    {performed("c1", MANAGE, {{REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"}})}, 0},
        KeywordCase{"QueryListsTheChoicesAndSendsNothing", setRebuildPriority, slotOne, {{"rebuildpriority", "?"}},
                    PRIORITY_LISTING, {}, 0},
        KeywordCase{"RefusedValueShowsTheChoices", setRebuildPriority, slotOne, {{"rebuildpriority", "fast"}},
                    refusal("fast"), {}, 1},
        KeywordCase{"EmptyValueIsRefused", setRebuildPriority, slotOne, {{"rebuildpriority", ""}}, refusal(""), {}, 1},
        KeywordCase{"LeftoverIsReportedBeforeTheTarget", setRebuildPriority, logicalDrive,
                    {{"rebuildpriority", "high"}, {"duration", "5"}}, syntaxError("controller slot=1 modify", "duration"), {},
                    1},
        KeywordCase{"LogicalDriveIsNoController", setRebuildPriority, logicalDrive, {{"rebuildpriority", "high"}},
                    NOT_A_CONTROLLER, {}, 1},
        KeywordCase{"ControllerIsNoSep", setSepZoning, slotOne, {{"sepzoning", "on"}}, NOT_A_SEP, {}, 1},
        KeywordCase{"SepSetting", setSepZoning, theSep, {{"sepzoning", "on"}}, "",
                    {performed("s1", ConfigMod::SEP::OPERATION_WRITE_SET_SEP_ZONING,
                               {{ConfigMod::SEP::ATTR_NAME_ENABLE_SEP_ZONING, ConfigMod::SEP::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE}})},
                    0},
        KeywordCase{"StorageSystemControllerHandsOver", setRebuildPriority, storageSystemController,
                    {{"rebuildpriority", "high"}}, "", {HIGH_ON_SS}, 0},
        KeywordCase{"EveryTarget", setRebuildPriority, bothControllers, {{"rebuildpriority", "high"}}, "",
                    {HIGH_ON_C1, HIGH_ON_SS}, 0}),
    [](const ::testing::TestParamInfo<KeywordCase>& info) { return std::string(info.param.name); });

} // namespace
