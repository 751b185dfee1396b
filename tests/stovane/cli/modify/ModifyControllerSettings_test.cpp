#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// The controller priority, switch and number settings of modify and the two SEP settings,
// run handler by handler on the small model with stand-in operations.
namespace {

using namespace ModifyTest;
namespace Config = Interface::ConfigMod::ArrayController;
namespace SEPConfig = Interface::ConfigMod::SEP;

const std::string MANAGE_PARAMETERS = Config::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
const std::string ADVANCED_PARAMETERS = Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
const std::string ACCELERATOR = Config::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string NOT_A_SEP = "\nError: The specified target must be a SEP.\n\n";
using TestSupport::UNSUPPORTED;
// The bounds in this text are fixed: it names 0 and 1440 even when the operation publishes a
// narrower range such as 5 to 60.
const std::string MNP_DELAY_EXPECTED = "\n"
                                       "Error: Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes\n"
                                       "\n";
const std::string POST_PROMPT_EXPECTED = "\nError: Expecting \"postprompttimeout=0|1..255|?\"\n\n";

// Expects the command echoed in full and then the name of the leftover parameter alone: for
// "rebuildpriority=low" the word is "rebuildpriority".
std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

class ModifyControllerSettingsTest : public ModifyFixture {
protected:
    // Lets the tables name a device by its label, since the model exists only once a test runs. An
    // unknown label marks the test as failed but does not end it, and the caller gets an empty
    // pointer.
    DevicePtr device(const std::string& label) const
    {
        // The casts bring the controllers and the storage system to DevicePtr, because a braced
        // list in a range for needs a single element type.
        for (const DevicePtr& candidate : {DevicePtr(model->c1), DevicePtr(model->r1), DevicePtr(model->ss),
                                           model->s1, model->ld1, model->a1, model->arrayA}) {
            if (labelOf(candidate) == label) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no device " << label;
        return DevicePtr();
    }
};

// A keyword setting: the operation it reaches on the right kind of target and the value the
// keyword becomes there.
struct KeywordCase {
    Modify::ModifyHandler handler;
    const char* parameter;
    const char* target;
    std::string operation;
    std::string attribute;
    std::vector<std::string> choices;
    const char* typed;
    const char* sent;
};

TEST_F(ModifyControllerSettingsTest, EveryKeywordSettingSendsTheValueItsKeywordStandsFor)
{
    const KeywordCase cases[] = {
        {Modify::handleRebuildPriority, "rebuildpriority", "c1", MANAGE_PARAMETERS, Controller::ATTR_NAME_REBUILD_PRIORITY,
         {Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW, Controller::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM,
          Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
         "high", Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
        {Modify::handleExpandPriority, "expandpriority", "c1", MANAGE_PARAMETERS, Controller::ATTR_NAME_EXPAND_PRIORITY,
         {Controller::ATTR_VALUE_EXPAND_PRIORITY_LOW, Controller::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM,
          Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH},
         "medium", Controller::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        {Modify::handleElevatorSort, "elevatorsort", "c1", ADVANCED_PARAMETERS, Controller::ATTR_NAME_ELEVATOR_SORT,
         {Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED, Controller::ATTR_VALUE_ELEVATOR_SORT_DISABLED}, "disable",
         Controller::ATTR_VALUE_ELEVATOR_SORT_DISABLED},
        {Modify::handleDegradedPerformanceOptimization, "degradedperformanceoptimization", "c1", ADVANCED_PARAMETERS,
         Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
         {Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
          Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED},
         "enable", Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED},
        {Modify::handleInconsistencyRepairPolicy, "inconsistencyrepairpolicy", "c1", ADVANCED_PARAMETERS,
         Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY,
         {Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
          Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED},
         "enable", Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED},
        {Modify::handleQueueDepth, "queuedepth", "c1", ADVANCED_PARAMETERS, Controller::ATTR_NAME_QUEUE_DEPTH,
         {Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, Controller::ATTR_VALUE_QUEUE_DEPTH_32,
          Controller::ATTR_VALUE_QUEUE_DEPTH_8},
         "automatic", Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
        {Modify::handleQueueDepth, "queuedepth", "c1", ADVANCED_PARAMETERS, Controller::ATTR_NAME_QUEUE_DEPTH,
         {Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, Controller::ATTR_VALUE_QUEUE_DEPTH_32,
          Controller::ATTR_VALUE_QUEUE_DEPTH_8},
         "8", Controller::ATTR_VALUE_QUEUE_DEPTH_8},
        {Modify::handleConfigurationMode, "configurationmode", "s1", SEPConfig::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE,
         SEPConfig::ATTR_NAME_CONFIGURATION_MODE,
         {"ATTR_VALUE_CONFIGURATION_MODE_0", "ATTR_VALUE_CONFIGURATION_MODE_3"}, "3", "ATTR_VALUE_CONFIGURATION_MODE_3"},
        {Modify::handleSepZoning, "sepzoning", "s1", SEPConfig::OPERATION_WRITE_SET_SEP_ZONING,
         SEPConfig::ATTR_NAME_ENABLE_SEP_ZONING,
         {SEPConfig::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, SEPConfig::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE}, "off",
         SEPConfig::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE},
    };
    // One operation of each name per device, describing every argument of the cases.
    std::map<std::pair<std::string, std::string>, std::vector<CapabilityPtr>> arguments;
    for (const KeywordCase& c : cases) {
        std::vector<Choice> choiceList;
        for (const std::string& value : c.choices) {
            choiceList.push_back({value});
        }
        // Queue depth has two cases, so its node enters the same tree twice with equal choices.
        arguments[{c.target, c.operation}].push_back(choices(c.attribute, choiceList));
    }
    for (const auto& [where, nodes] : arguments) {
        offer(device(where.first), where.second, capabilityTree(nodes));
    }
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + "=" + c.typed);
        const DevicePtr target = device(c.target);
        EXPECT_EQ(call(c.handler, {target}, {{c.parameter, c.typed}}), "");
        // The operation describes several attributes by now, yet the write must hold just the one
        // that was typed.
        EXPECT_EQ(performs, PerformLog({performed(c.target, c.operation, {{c.attribute, c.sent}})}));
    }
}

TEST_F(ModifyControllerSettingsTest, AKeywordTheOperationDoesNotListIsRefusedWithTheListAsDetail)
{
    // The two flags of a choice are current and then default: low is the value in force, and high
    // is the default without being current.
    offer(model->c1, MANAGE_PARAMETERS,
          capabilityTree({choices(Controller::ATTR_NAME_REBUILD_PRIORITY,
                                  {{Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW, true},
                                   {Controller::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM},
                                   {Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH, false, true}})}));
    const std::string listing = "\nAvailable options are:\n   low (current value)\n   medium\n   high (default value)\n";
    const std::string name = "Vantis Tuvell in Slot 1";
    // The listing follows the refusal as its detail, and one more line break closes the answer.
    EXPECT_EQ(call(Modify::handleRebuildPriority, {model->c1}, {{"rebuildpriority", "fast"}}),
              "\nError: \"rebuildpriority=fast\" is not a valid option for " + name + "\n" + listing + "\n");
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 1);

    // "?" lists the choices once per target device and changes nothing; the controller of
    // the storage system answers for the storage system.
    offer(model->ss, MANAGE_PARAMETERS,
          capabilityTree({choices(Controller::ATTR_NAME_REBUILD_PRIORITY, {{Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW}})}));
    // Two listings are joined here: the first ends with its closing line break, and the second
    // starts with the blank line before "Available".
    EXPECT_EQ(call(Modify::handleRebuildPriority, {model->c1, model->r1}, {{"rebuildpriority", "?"}}),
              listing + "\n\nAvailable options are:\n   low\n\n");
    EXPECT_TRUE(performs.empty());
    // The refusal above left the code at 1, so a 0 here shows both that a query is no error and
    // that each call starts with a cleared code.
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(ModifyControllerSettingsTest, SepZoningTakesOnAndOffOnly)
{
    offer(model->s1, SEPConfig::OPERATION_WRITE_SET_SEP_ZONING,
          capabilityTree({choices(SEPConfig::ATTR_NAME_ENABLE_SEP_ZONING, {{SEPConfig::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE},
                                                                           {SEPConfig::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE}})}));
    // The listed values are a true and a false, but the words for them are "on" and "off", so
    // "enable" is refused although the switch settings take it.
    const std::string output = call(Modify::handleSepZoning, {model->s1}, {{"sepzoning", "enable"}});
    EXPECT_NE(output.find("\"sepzoning=enable\" is not a valid option for "), std::string::npos) << output;
    EXPECT_TRUE(performs.empty());
}

TEST_F(ModifyControllerSettingsTest, AKeywordSettingOnAControllerOfAStorageSystemRunsOnTheStorageSystem)
{
    const auto tree = capabilityTree({choices(Controller::ATTR_NAME_EXPAND_PRIORITY,
                                              {{Controller::ATTR_VALUE_EXPAND_PRIORITY_LOW},
                                               {Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH}})});
    offer(model->c1, MANAGE_PARAMETERS, tree);
    offer(model->ss, MANAGE_PARAMETERS, tree);
    // One command gives two writes in target order. The second is logged under "ss", the device
    // that carries the operation for r1.
    EXPECT_EQ(call(Modify::handleExpandPriority, {model->c1, model->r1}, {{"expandpriority", "high"}}), "");
    const std::pair<std::string, std::string> high{Controller::ATTR_NAME_EXPAND_PRIORITY,
                                                   Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH};
    EXPECT_EQ(performs, PerformLog({performed("c1", MANAGE_PARAMETERS, {high}), performed("ss", MANAGE_PARAMETERS, {high})}));
}

// The target test of every setting looks at the first target device: a wrong kind refuses
// the command before anything is looked up or sent.
struct WrongTargetCase {
    Modify::ModifyHandler handler;
    const char* parameter;
    const char* value;
    const char* target;
    const std::string& refusal;
};

TEST_F(ModifyControllerSettingsTest, AFirstTargetOfTheWrongKindIsRefused)
{
    // Two of the cases ask with "?": even a query is refused when the first target is of the wrong
    // kind.
    const WrongTargetCase cases[] = {
        {Modify::handleRebuildPriority, "rebuildpriority", "high", "ld1", NOT_A_CONTROLLER},
        {Modify::handleQueueDepth, "queuedepth", "8", "s1", NOT_A_CONTROLLER},
        {Modify::handleConfigurationMode, "configurationmode", "3", "c1", NOT_A_SEP},
        {Modify::handleSepZoning, "sepzoning", "on", "c1", NOT_A_SEP},
        {Modify::handleWaitForCacheRoom, "waitforcacheroom", "enable", "a1", NOT_A_CONTROLLER},
        {Modify::handleRaid1WriteBuffering, "raid1writebuffering", "?", "A", NOT_A_CONTROLLER},
        {Modify::handleMnpDelay, "mnpdelay", "10", "A", NOT_A_CONTROLLER},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "?", "s1", NOT_A_CONTROLLER},
    };
    // Each of these devices offers all five operations, so a refusal cannot come from an operation
    // that was not found. Inside this loop the variable device hides the method of that name,
    // which is used again further down.
    for (const DevicePtr& device : {DevicePtr(model->c1), model->s1, model->ld1, model->a1, model->arrayA}) {
        for (const std::string& operation :
             {MANAGE_PARAMETERS, ADVANCED_PARAMETERS, ACCELERATOR,
              std::string(SEPConfig::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE),
              std::string(SEPConfig::OPERATION_WRITE_SET_SEP_ZONING)}) {
            offer(device, operation);
        }
    }
    for (const WrongTargetCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " on " + c.target);
        // c1 follows as a second target. It would suit the controller settings and still must not
        // be written.
        EXPECT_EQ(call(c.handler, {device(c.target), model->c1}, {{c.parameter, c.value}}), c.refusal);
        EXPECT_TRUE(performs.empty());
    }
}

// A parameter that the setting does not take is reported before the target is looked at.
TEST_F(ModifyControllerSettingsTest, ALeftoverParameterIsASyntaxErrorAndNothingIsSent)
{
    // The two arrays run in parallel: a handler added to one needs its parameter name at the same
    // place in the other.
    const Modify::ModifyHandler handlers[] = {Modify::handleExpandPriority, Modify::handleWaitForCacheRoom,
                                              Modify::handleMnpDelay, Modify::handleConfigurationMode};
    const char* names[] = {"expandpriority", "waitforcacheroom", "mnpdelay", "configurationmode"};
    for (std::size_t index = 0; index < std::size(handlers); ++index) {
        SCOPED_TRACE(names[index]);
        const std::string command = std::string("ctrl slot=1 modify ") + names[index] + "=1 rebuildpriority=low";
        // ld1 is the wrong kind of target for all four handlers. Getting the syntax error and not
        // the text about the target is what proves the order of the two checks.
        EXPECT_EQ(call(handlers[index], {model->ld1}, {{names[index], "1"}, {"rebuildpriority", "low"}}, false, command),
                  syntaxError(command, "rebuildpriority"));
        EXPECT_TRUE(performs.empty());
    }
}

// The switch settings: the firmware flags the controller keeps privately, then the value.
struct SwitchCase {
    const char* title;
    Modify::ModifyHandler handler;
    const char* parameter;
    std::vector<std::pair<std::string, std::string>> firmwareFlags;
    const char* value;
    std::string output;
    PerformLog sent;
};

// Stores a firmware flag as text, a Common::string inside a Common::Any. The tests pass the
// whenSet or whenClear word of the flag and not a bool.
void publishPrivate(const DevicePtr& device, const std::string& name, const std::string& value)
{
    device->PublishPrivateAttribute(Core::PrivateAttribute(name.c_str(), Common::Any(Common::string(value.c_str()))));
}

TEST_F(ModifyControllerSettingsTest, ASwitchSettingNeedsItsFirmwareSupportAndASwitchWord)
{
    // The flags come in two roles: wait, notify and buffering are written by the handlers, while
    // canWait, notifyControl, buffers and configures say whether the firmware allows it. RAID 1
    // write buffering needs two of the latter, and one missing or false is enough to make it
    // unsupported.
    const auto& wait = Controller::FLAG_WAIT_FOR_CACHE_ROOM;
    const auto& canWait = Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM;
    const auto& notify = Controller::FLAG_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION;
    const auto& notifyControl = Controller::FLAG_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL;
    const auto& buffering = Controller::FLAG_RAID1_WRITE_BUFFERING;
    const auto& buffers = Controller::FLAG_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING;
    const auto& configures = Controller::FLAG_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING;
    const std::string waitExpected = "\nError: Expecting \"waitforcacheroom=enable|disable|?\"\n\n";
    const std::string bufferingExpected = "\nError: Expecting \"raid1writebuffering=enable|disable|?\"\n\n";
    // The words taken are enable, disable, true and false, in lower case; "on", an empty value and
    // "Enable" get the expected-words text. Support is checked before a query is answered, so "?"
    // with a false flag yields the unsupported text and no listing.
    const SwitchCase cases[] = {
        {"enable", Modify::handleWaitForCacheRoom, "waitforcacheroom", {{canWait.name, canWait.whenSet}}, "enable", "",
         {performed("c1", ACCELERATOR, {{wait.name, wait.whenSet}})}},
        {"false is disable", Modify::handleWaitForCacheRoom, "waitforcacheroom", {{canWait.name, canWait.whenSet}},
         "false", "", {performed("c1", ACCELERATOR, {{wait.name, wait.whenClear}})}},
        {"advanced parameters", Modify::handleSurfaceAnalysisEventNotify, "surfaceanalysiseventnotify",
         {{notifyControl.name, notifyControl.whenSet}}, "disable", "",
         {performed("c1", ADVANCED_PARAMETERS, {{notify.name, notify.whenClear}})}},
        {"true is enable", Modify::handleRaid1WriteBuffering, "raid1writebuffering",
         {{buffers.name, buffers.whenSet}, {configures.name, configures.whenSet}}, "true", "",
         {performed("c1", ADVANCED_PARAMETERS, {{buffering.name, buffering.whenSet}})}},
        {"flag missing", Modify::handleWaitForCacheRoom, "waitforcacheroom", {}, "enable", UNSUPPORTED, {}},
        {"flag false", Modify::handleWaitForCacheRoom, "waitforcacheroom", {{canWait.name, canWait.whenClear}}, "?",
         UNSUPPORTED, {}},
        {"second flag missing", Modify::handleRaid1WriteBuffering, "raid1writebuffering",
         {{buffers.name, buffers.whenSet}}, "enable", UNSUPPORTED, {}},
        {"second flag false", Modify::handleRaid1WriteBuffering, "raid1writebuffering",
         {{buffers.name, buffers.whenSet}, {configures.name, configures.whenClear}}, "enable", UNSUPPORTED, {}},
        {"no switch word", Modify::handleWaitForCacheRoom, "waitforcacheroom", {{canWait.name, canWait.whenSet}}, "on",
         waitExpected, {}},
        {"empty value", Modify::handleWaitForCacheRoom, "waitforcacheroom", {{canWait.name, canWait.whenSet}}, "",
         waitExpected, {}},
        {"case counts", Modify::handleRaid1WriteBuffering, "raid1writebuffering",
         {{buffers.name, buffers.whenSet}, {configures.name, configures.whenSet}}, "Enable", bufferingExpected, {}},
    };
    // Neither operation gets a tree, so these writes show that a switch value is sent without
    // being matched against published choices.
    offer(model->c1, ACCELERATOR);
    offer(model->c1, ADVANCED_PARAMETERS);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The same controller serves all cases. Without this, a flag published for one case would
        // still be there in "flag missing" and make the setting look supported.
        model->c1->ClearPrivateAttributes();
        for (const auto& [name, value] : c.firmwareFlags) {
            publishPrivate(model->c1, name, value);
        }
        EXPECT_EQ(call(c.handler, {model->c1}, {{c.parameter, c.value}}), c.output);
        EXPECT_EQ(performs, c.sent);
    }
}

TEST_F(ModifyControllerSettingsTest, ASwitchQueryListsTheChoicesTheOperationPublishes)
{
    const auto& wait = Controller::FLAG_WAIT_FOR_CACHE_ROOM;
    const auto& canWait = Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM;
    publishPrivate(model->c1, canWait.name, canWait.whenSet);
    const auto tree = capabilityTree({choices(wait.name, {{wait.whenSet, true}, {wait.whenClear, false, true}})});
    offer(model->c1, ACCELERATOR, tree);
    // The listing uses the published words true and false, not the enable and disable that the
    // refusal text names.
    EXPECT_EQ(call(Modify::handleWaitForCacheRoom, {model->c1}, {{"waitforcacheroom", "?"}}),
              "\nAvailable options are:\n   true (current value)\n   false (default value)\n\n");
    EXPECT_TRUE(performs.empty());
}

// Every target device is handled: one without support, or with a bad value, does not stop
// the next; a controller of a storage system is set on the storage system.
TEST_F(ModifyControllerSettingsTest, ASwitchSettingHandlesEveryTargetDevice)
{
    const auto& wait = Controller::FLAG_WAIT_FOR_CACHE_ROOM;
    const auto& canWait = Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM;
    // The support flag goes on r1 itself, while the operation is offered on the storage system:
    // support is read from the controller, and the write goes to "ss".
    publishPrivate(model->r1, canWait.name, canWait.whenSet);
    offer(model->c1, ACCELERATOR);
    offer(model->ss, ACCELERATOR);
    // c1 has the operation but not yet the flag, so it answers as unsupported and r1 is still
    // written.
    EXPECT_EQ(call(Modify::handleWaitForCacheRoom, {model->c1, model->r1}, {{"waitforcacheroom", "enable"}}),
              UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog({performed("ss", ACCELERATOR, {{wait.name, wait.whenSet}})}));

    publishPrivate(model->c1, canWait.name, canWait.whenSet);
    // A later target that is no controller is set through its controller.
    EXPECT_EQ(call(Modify::handleWaitForCacheRoom, {model->c1, model->ld1}, {{"waitforcacheroom", "disable"}}), "");
    // c1 is written twice, once for itself and once for ld1: targets that lead to the same
    // controller are not merged.
    EXPECT_EQ(performs, PerformLog({performed("c1", ACCELERATOR, {{wait.name, wait.whenClear}}),
                                    performed("c1", ACCELERATOR, {{wait.name, wait.whenClear}})}));

    EXPECT_EQ(call(Modify::handleWaitForCacheRoom, {model->c1, model->r1}, {{"waitforcacheroom", "maybe"}}),
              "\nError: Expecting \"waitforcacheroom=enable|disable|?\"\n\n"
                  "\nError: Expecting \"waitforcacheroom=enable|disable|?\"\n\n");
    EXPECT_TRUE(performs.empty());
}

// The number settings: what each value is read as, and what is sent (the text as typed).
struct NumberCase {
    Modify::ModifyHandler handler;
    const char* parameter;
    const char* value;
    const std::string& refusal;  // empty when the value is sent
};

TEST_F(ModifyControllerSettingsTest, ANumberSettingSendsItsValueAsTypedWhenItsNumberIsInRange)
{
    // The delay gets a published range, but the prompt timeout gets none. Its limits of 0 and 255
    // therefore hold without any help from the operation.
    offer(model->c1, ADVANCED_PARAMETERS,
          capabilityTree({openRange(Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY, "0", "1440")}));
    offer(model->c1, MANAGE_PARAMETERS);
    const std::string sent;
    // The leading number decides and the text is sent unchanged: "30min" counts as 30 and goes out
    // as "30min". Zero is taken only as exactly "0", so "00" is refused along with "abc".
    // 4294967297 is 2^32 + 1 and 4294967306 is 2^32 + 10; cut to 32 bits they would be 1 and 10
    // and pass, so they guard against that wrap.
    const NumberCase cases[] = {
        {Modify::handleMnpDelay, "mnpdelay", "0", sent},
        {Modify::handleMnpDelay, "mnpdelay", "1440", sent},
        {Modify::handleMnpDelay, "mnpdelay", "30min", sent},
        {Modify::handleMnpDelay, "mnpdelay", "1441", MNP_DELAY_EXPECTED},
        {Modify::handleMnpDelay, "mnpdelay", "abc", MNP_DELAY_EXPECTED},
        {Modify::handleMnpDelay, "mnpdelay", "00", MNP_DELAY_EXPECTED},
        {Modify::handleMnpDelay, "mnpdelay", "-5", MNP_DELAY_EXPECTED},
        {Modify::handleMnpDelay, "mnpdelay", "", MNP_DELAY_EXPECTED},
        {Modify::handleMnpDelay, "mnpdelay", "4294967297", MNP_DELAY_EXPECTED},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "0", sent},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "255", sent},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "12abc", sent},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "256", POST_PROMPT_EXPECTED},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "00", POST_PROMPT_EXPECTED},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "-1", POST_PROMPT_EXPECTED},
        {Modify::handlePostPromptTimeout, "postprompttimeout", "4294967306", POST_PROMPT_EXPECTED},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + "=" + c.value);
        EXPECT_EQ(call(c.handler, {model->c1}, {{c.parameter, c.value}}), c.refusal);
        // The two settings differ in attribute and in operation: the delay goes to the advanced
        // parameters, the prompt timeout to the plain controller parameters.
        const bool mnp = std::string(c.parameter) == "mnpdelay";
        const std::string attribute = mnp ? Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY
                                          : Controller::ATTR_NAME_POST_PROMPT_TIMEOUT;
        // The expected log follows from the refusal: with none, a single write with the typed
        // text, otherwise an empty log.
        EXPECT_EQ(performs, c.refusal.empty() ? PerformLog({performed("c1", mnp ? ADVANCED_PARAMETERS : MANAGE_PARAMETERS,
                                                                      {{attribute, c.value}})})
                                              : PerformLog());
    }
}

TEST_F(ModifyControllerSettingsTest, TheMnpDelayTakesItsBoundsFromTheOperation)
{
    const char* delay = Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY;
    offer(model->c1, ADVANCED_PARAMETERS, capabilityTree({openRange(delay, "5", "60")}));
    // 4 would pass with the range 0 to 1440, so its refusal shows that the published lower bound
    // of 5 is in force. 61 is one too many, and 60 shows that the upper bound is included.
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "4"}}), MNP_DELAY_EXPECTED);
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "61"}}), MNP_DELAY_EXPECTED);
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "60"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("c1", ADVANCED_PARAMETERS, {{delay, "60"}})}));
    // The listing of the delay's node (its own layout is the option listing's), then the range.
    const std::string query = call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "?"}});
    // rfind with position 0 can match at the very start only, which makes it a test of how the
    // text begins.
    EXPECT_EQ(query.rfind("\nAvailable options are:\n", 0), 0u) << query;
    const std::string range = "\n\n   Range: 5-60\n\n";
    // This has to be an ASSERT: the sizes are unsigned, so with a shorter answer the subtraction
    // below would wrap round to a huge position, and substr would throw.
    ASSERT_GE(query.size(), range.size());
    EXPECT_EQ(query.substr(query.size() - range.size()), range) << query;
    EXPECT_TRUE(performs.empty());
}

// Without a published range the delay takes the range its refusal names.
TEST_F(ModifyControllerSettingsTest, AnMnpDelayWithoutPublishedBoundsTakesZeroTo1440)
{
    offer(model->c1, ADVANCED_PARAMETERS);
    // 1441 and 1440 lie on either side of the upper limit, so the pair shows that the limit holds
    // with nothing published.
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "1441"}}), MNP_DELAY_EXPECTED);
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "1440"}}), "");
    EXPECT_EQ(performs.size(), 1u);
}

TEST_F(ModifyControllerSettingsTest, ANumberSettingAnswersEveryTargetDeviceInTurn)
{
    const char* delay = Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY;
    offer(model->c1, ADVANCED_PARAMETERS, capabilityTree({openRange(delay, "0", "1440")}));
    offer(model->ss, ADVANCED_PARAMETERS, capabilityTree({openRange(delay, "0", "1440")}));
    // A bad value does not end the run at c1: each of the two devices gives its own refusal.
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1, model->r1}, {{"mnpdelay", "abc"}}),
              MNP_DELAY_EXPECTED + MNP_DELAY_EXPECTED);
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1, model->r1}, {{"mnpdelay", "15"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("c1", ADVANCED_PARAMETERS, {{delay, "15"}}),
                                    performed("ss", ADVANCED_PARAMETERS, {{delay, "15"}})}));
    // A device without the operation is reported, also for "?", and the next one still runs.
    EXPECT_EQ(call(Modify::handlePostPromptTimeout, {model->c1, model->r1}, {{"postprompttimeout", "?"}}),
              UNSUPPORTED + UNSUPPORTED);
}

TEST_F(ModifyControllerSettingsTest, APostPromptQueryListsTheOperationsRange)
{
    offer(model->c1, MANAGE_PARAMETERS,
          capabilityTree({openRange(Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "0", "255")}));
    // The listing puts Max before Min, and it has no separate "Range:" line like that of the
    // delay.
    EXPECT_EQ(call(Modify::handlePostPromptTimeout, {model->c1}, {{"postprompttimeout", "?"}}),
              "\nAvailable options are:\n   Max: 255\n   Min: 0\n\n");
    EXPECT_TRUE(performs.empty());
}

// After a syntax error in the command line the handlers still check and answer, but send
// nothing.
TEST_F(ModifyControllerSettingsTest, AfterASyntaxErrorOfTheLineNothingIsSent)
{
    const auto& canWait = Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM;
    publishPrivate(model->c1, canWait.name, canWait.whenSet);
    offer(model->c1, ADVANCED_PARAMETERS);
    offer(model->c1, MANAGE_PARAMETERS);
    offer(model->c1, ACCELERATOR);
    // Set on the shell and not through call, the mark stays in force for the three calls that
    // follow.
    utils().m_syntaxError = true;
    EXPECT_EQ(call(Modify::handleMnpDelay, {model->c1}, {{"mnpdelay", "10"}}), "");
    // 300 is above 255 and still gets its refusal, so the value checks do not depend on the mark.
    // The valid values before and after it give no text at all.
    EXPECT_EQ(call(Modify::handlePostPromptTimeout, {model->c1}, {{"postprompttimeout", "300"}}), POST_PROMPT_EXPECTED);
    EXPECT_EQ(call(Modify::handleWaitForCacheRoom, {model->c1}, {{"waitforcacheroom", "enable"}}), "");
    EXPECT_TRUE(performs.empty());
    // Holding back the write is not enough: the argument must not be set on the operation either,
    // or it would stay there for a later use.
    EXPECT_FALSE(model->c1->GetOperation(ACCELERATOR.c_str())->HasArgument("ATTR_NAME_WAIT_FOR_CACHE_ROOM"));
}

// A write that the controller refuses is reported as incomplete: the keyword settings stop
// at that device, the per-device settings go on with the next.
struct FailedWriteCase {
    const char* title;
    Modify::ModifyHandler handler;
    CLI_HELPERS::ParameterList parameters;
    std::vector<std::string> written;  // the devices performed on, in order
};

TEST_F(ModifyControllerSettingsTest, AFailedWriteIsReportedAsIncomplete)
{
    const std::string incomplete =
        "\n"
        "Error: This command did not complete properly. Please check your configuration \n"
        "       for possible hardware or configuration problems. Use the \"show\" command \n"
        "       on devices to show additional details about the configuration.\n"
        "\n";
    const auto& canWait = Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM;
    const FailedWriteCase cases[] = {
        {"keyword", Modify::handleRebuildPriority, {{"rebuildpriority", "high"}}, {"c1"}},
        {"switch", Modify::handleWaitForCacheRoom, {{"waitforcacheroom", "enable"}}, {"c1", "ss"}},
        {"number", Modify::handleMnpDelay, {{"mnpdelay", "5"}}, {"c1", "ss"}},
        {"surface scan delay", Modify::handleSurfaceScan, {{"surfacescandelay", "5"}}, {"c1", "ss"}},
        {"no-battery write cache", Modify::handleNoBatteryWriteCache, {{"nobatterywritecache", "disable"}},
         {"c1", "ss"}},
    };
    // One tree serves all three operations. It lists what the keyword and the delay are checked
    // against; the range 0 to 9 admits the 5 typed below.
    const auto tree = capabilityTree(
        {choices(Controller::ATTR_NAME_REBUILD_PRIORITY, {{Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH}}),
         openRange(Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY, "0", "9")});
    for (const DevicePtr& device : {DevicePtr(model->c1), DevicePtr(model->ss)}) {
        for (const std::string& operation : {MANAGE_PARAMETERS, ADVANCED_PARAMETERS, ACCELERATOR}) {
            offer(device, operation, tree).status = Result::ATTR_VALUE_STATUS_FAILURE;
        }
    }
    // Both controllers need the support flag, or the switch case would end as unsupported before
    // it reached a write.
    publishPrivate(model->c1, canWait.name, canWait.whenSet);
    publishPrivate(model->r1, canWait.name, canWait.whenSet);
    for (const FailedWriteCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string output = call(c.handler, {model->c1, model->r1}, c.parameters);
        std::string expected;
        std::vector<std::string> written;
        // One message is expected for each logged attempt. Since that count comes from the log
        // itself, the comparison with written below is what fixes how many attempts there must be
        // and on which devices.
        for (const Perform& perform : performs) {
            written.push_back(perform.device);
            expected += incomplete;
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(output, expected);
        // The code is 1 in all cases, whether the run stopped at the first device or carried on to
        // the second.
        EXPECT_EQ(CError::m_nErrorCode, 1);
    }
}

} // namespace
