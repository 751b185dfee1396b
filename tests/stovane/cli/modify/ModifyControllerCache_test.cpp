/*
 * Checks that the cache settings turn typed words into the right write on the right device, and
 * that a refused command writes nothing. A test offers operations with capability trees on devices
 * of the small model, runs a handler through call, then compares the returned text and the
 * performs log. That log holds the latest run, so each run is checked before the next one starts.
 * The setcache tests go another way: they fill the targets, parameters and command text of the
 * shell and run the session itself. Where tests share operations, the SetUp of their fixture
 * offers them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/output/CLIPrinter.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/DriveReadNames.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// The cache settings of modify (cacheratio, drivewritecache, nobatterywritecache,
// readcache) and the setcache command, on the small model with stand-in operations.
namespace {

using namespace ModifyTest;
namespace Config = Interface::ConfigMod::ArrayController;

const std::string PARAMETERS = Config::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
const std::string DRIVE_WRITE_CACHE = Config::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE;
const std::string ACCELERATOR = Config::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;
const std::string READ_CACHE = Config::OPERATION_WRITE_SET_SPLIT_READCACHE;
const std::string FLUSH = Config::OPERATION_WRITE_FLUSH_DISABLE_CACHE;
const std::string READ_PERCENT = Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT;
// A refusal carries its own blank line before and after, so the refusals of several devices in one
// run are expected as plain concatenation, with no separator.
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
using TestSupport::UNSUPPORTED;
const std::string NO_BATTERY_EXPECTED = "\nError: Expecting \"nobatterywritecache=enable|disable|?\"\n\n";
const std::string OFFLINE_ONLY = "\n"
                                 "Error: This command is only valid in the offline environment\n"
                                 "\n";
// setcache answers with this one listing both for "?" and for an action it does not know, so an
// unknown action gets no "Error:" line.
const std::string ACTION_OPTIONS = "\nAvailable options are:\n   flushdisable\n   flushenable\n\n";

// Builds the answer to a parameter left over once the setting has taken its own. The command is
// echoed as the test passed it, and word is the name of the leftover without its value:
// "drivewritecache=disable cacheratio=50" reports "cacheratio".
std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

class ModifyCacheTest : public ModifyFixture {};

// The cache ratio of c1 (25% read / 75% write) is set in steps of 25 between 0 and 100; the
// read share is what the controller takes.
TEST_F(ModifyCacheTest, ACacheRatioSendsItsReadShare)
{
    // The published ratio is what earns a line of its own and the "(current value)" mark in the
    // listing below.
    publish(*model->c1, Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75");
    // Bounds 0 and 100 with step 25 leave five read shares: 0, 25, 50, 75 and 100.
    offer(model->c1, PARAMETERS, capabilityTree({openRange(READ_PERCENT, "0", "100", "25")}));
    // A share between the bounds is sent as a decimal with six places, while the two ends go out
    // as the text of the bound. "75/25" therefore sends "75.000000", but "0/100" sends "0". A lone
    // number is the read share, and "max" and "default" both come to 100.
    const struct {
        const char* typed;
        const char* sent;
    } accepted[] = {{"50/50", "50.000000"}, {"50", "50.000000"}, {"75/25", "75.000000"},
                    {"0/100", "0"},         {"max", "100"},      {"default", "100"}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.typed);
        // An exact log of one write in each round relies on call starting from an empty log;
        // otherwise the writes of earlier rounds would add up.
        EXPECT_EQ(call(Modify::handleCacheRatio, {model->c1}, {{"cacheratio", c.typed}}), "");
        EXPECT_EQ(performs, PerformLog({performed("c1", PARAMETERS, {{READ_PERCENT, c.sent}})}));
    }
    // The listing shows the two ends and the current ratio and puts dots for what lies between, so
    // 50/50 and 75/25 are accepted without being listed.
    const std::string marked = "\nAvailable options are:\n   0% read / 100% write\n   .\n   .\n   25% read / 75% write "
                               "(current value)\n   .\n   .\n   100% read / 0% write\n\n   Values must be in increments "
                               "of 25%\n";
    EXPECT_EQ(call(Modify::handleCacheRatio, {model->c1}, {{"cacheratio", "?"}}), marked + "\n");
    EXPECT_TRUE(performs.empty());
    // Each word fails for its own reason: 60 and 30/70 are off the step of 25, 40/70 adds up to
    // 110, 120/-20 adds up to 100 but lies outside the range, and "min" is no keyword here
    // although "max" is.
    for (const char* refused : {"60", "30/70", "40/70", "120/-20", "min"}) {
        SCOPED_TRACE(refused);
        const std::string output = call(Modify::handleCacheRatio, {model->c1}, {{"cacheratio", refused}});
        EXPECT_NE(output.find("\"cacheratio=" + std::string(refused) + "\" is not a valid option for"), std::string::npos)
            << output;
        EXPECT_NE(output.find(marked), std::string::npos) << output;
        EXPECT_TRUE(performs.empty());
    }
}

TEST_F(ModifyCacheTest, TheCacheRatioNeedsAControllerAndNothingElse)
{
    offer(model->c1, PARAMETERS, capabilityTree({openRange(READ_PERCENT, "0", "100", "25")}));
    // The valid controller in second place does not help: the first target decides, and c1 is not
    // written either.
    EXPECT_EQ(call(Modify::handleCacheRatio, {model->ld1, model->c1}, {{"cacheratio", "50"}}), NOT_A_CONTROLLER);
    // Here "forced" is in the parameter list while the separate forced argument of call stays
    // false, so the handler meets it as a word it does not take.
    EXPECT_EQ(call(Modify::handleCacheRatio, {model->c1}, {{"cacheratio", "50"}, {"forced", ""}}, false,
                   "ctrl slot=1 modify cacheratio=50 forced"),
              syntaxError("ctrl slot=1 modify cacheratio=50 forced", "forced"));
    EXPECT_TRUE(performs.empty());
}

class DriveWriteCacheTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so the operations are offered on a fixture that is already set up.
        ModifyFixture::SetUp();
        // The true after the disabled value marks it as current, which the "?" listing shows as
        // "disable (current value)".
        const auto tree = capabilityTree({choices(Config::ATTR_NAME_DRIVE_WRITE_CACHE,
                                                  {{Config::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED},
                                                   {Config::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, true}})});
        offer(model->c1, DRIVE_WRITE_CACHE, tree);
        // The storage system gets the same tree because a setting aimed at r1 is looked up and
        // written there, not on r1.
        offer(model->ss, DRIVE_WRITE_CACHE, tree);
    }
};

TEST_F(DriveWriteCacheTest, EnablingNeedsForcedDisablingDoesNot)
{
    const auto enabled = performed("c1", DRIVE_WRITE_CACHE,
                                   {{Config::ATTR_NAME_DRIVE_WRITE_CACHE, Config::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED}});
    const auto disabled = performed("c1", DRIVE_WRITE_CACHE,
                                    {{Config::ATTR_NAME_DRIVE_WRITE_CACHE, Config::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED}});

    // Without the forced flag the handler stops at a warning that asks for it. The same call with
    // true as its last argument, further down, goes through.
    const std::string refusal = call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "enable"}});
    EXPECT_NE(refusal.find("\"forced\" flag to complete the operation."), std::string::npos) << refusal;
    EXPECT_TRUE(performs.empty());

    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "enable"}}, true), "");
    EXPECT_EQ(performs, PerformLog({enabled}));
    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "disable"}}), "");
    EXPECT_EQ(performs, PerformLog({disabled}));
}

TEST_F(DriveWriteCacheTest, RefusalsSendNothing)
{
    // Passing the forced flag rules out the warning as the cause, so the refusal comes from the
    // word itself: this setting knows "enable" and "disable", not "on".
    const std::string on = call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "on"}}, true);
    EXPECT_NE(on.find("\"drivewritecache=on\" is not a valid option for"), std::string::npos) << on;
    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->ld1}, {{"drivewritecache", "enable"}}, true), NOT_A_CONTROLLER);
    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "disable"}, {"cacheratio", "50"}},
                   false, "ctrl slot=1 modify drivewritecache=disable cacheratio=50"),
              syntaxError("ctrl slot=1 modify drivewritecache=disable cacheratio=50", "cacheratio"));
    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->c1}, {{"drivewritecache", "?"}}),
              "\nAvailable options are:\n   enable\n   disable (current value)\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(DriveWriteCacheTest, AControllerOfAStorageSystemIsSetOnTheStorageSystem)
{
    // The log names "ss" although the command was aimed at r1, so the expected device differs from
    // the target.
    EXPECT_EQ(call(Modify::handleDriveWriteCache, {model->r1}, {{"drivewritecache", "disable"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("ss", DRIVE_WRITE_CACHE, {{Config::ATTR_NAME_DRIVE_WRITE_CACHE,
                                                                          Config::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED}})}));
}

// The accelerator operation lists the controller's logical drives, those with the array
// accelerator on marked current.
class NoBatteryWriteCacheTest : public ModifyFixture {
protected:
    // Builds the arguments of the accelerator operation: the list of logical drives and, on
    // request, the setting with its clear value marked current.
    CapabilityPtr acceleratorTree(bool withSetting) const
    {
        // LD-TWO is the one entry not marked current. It tells a handler that picks the
        // accelerated drives from one that sends the whole list.
        std::vector<CapabilityPtr> arguments{choices(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
                                                     {{"LD-ONE", true}, {"LD-TWO"}, {"LD-THREE", true}})};
        if (withSetting) {
            arguments.push_back(choices(setting.name, {{setting.whenSet}, {setting.whenClear, true}}));
        }
        return capabilityTree(arguments);
    }

    // Holds the attribute name with its two values: whenSet is sent for "enable" and whenClear for
    // "disable".
    const Interface::FlagNames& setting = Interface::StorageMod::LogicalDrive::FLAG_NO_BATTERY_WRITE_CACHE;
};

TEST_F(NoBatteryWriteCacheTest, TheAcceleratedLogicalDrivesAreNamedBeforeTheSetting)
{
    offer(model->c1, ACCELERATOR, acceleratorTree(true));
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->c1}, {{"nobatterywritecache", "enable"}}), "");
    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    // The entry is spelled out because performed takes just names and values, while this write
    // mixes two actions. PerformLog compares in order, so both ADD entries must come before the
    // SET of the setting, in the order of the drive list.
    EXPECT_EQ(performs, PerformLog({Perform{"c1",
                                            ACCELERATOR,
                                            {{Core::DeviceOperation::ACTION_ADD, uniqueId, "LD-ONE"},
                                             {Core::DeviceOperation::ACTION_ADD, uniqueId, "LD-THREE"},
                                             {Core::DeviceOperation::ACTION_SET, setting.name, setting.whenSet}}}}));
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->c1}, {{"nobatterywritecache", "?"}}),
              "\nAvailable options are:\n   enable\n   disable (current value)\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(NoBatteryWriteCacheTest, WithoutADriveListOnlyTheSettingIsSent)
{
    // Offered without a tree, the operation has neither a drive list nor choices. The setting can
    // still be written, but "?" has nothing to list and says so.
    offer(model->ss, ACCELERATOR);
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->r1}, {{"nobatterywritecache", "disable"}}), "");
    EXPECT_EQ(performs, PerformLog({performed("ss", ACCELERATOR, {{setting.name, setting.whenClear}})}));
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->r1}, {{"nobatterywritecache", "?"}}),
              "\n   There are no options currently available.\n\n");
}

// Every target device is answered: a bad value once per device that offers the operation,
// a device without it as unsupported whatever the value.
TEST_F(NoBatteryWriteCacheTest, EveryTargetDeviceIsAnswered)
{
    offer(model->c1, ACCELERATOR, acceleratorTree(true));
    offer(model->ss, ACCELERATOR, acceleratorTree(true));
    // Two devices offer the operation, so the same refusal is expected twice in a row. "Enable"
    // below fares no better than "maybe", since the case of the word counts.
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->c1, model->r1}, {{"nobatterywritecache", "maybe"}}),
              NO_BATTERY_EXPECTED + NO_BATTERY_EXPECTED);
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->c1, model->r1}, {{"nobatterywritecache", "Enable"}}),
              NO_BATTERY_EXPECTED + NO_BATTERY_EXPECTED);
    EXPECT_TRUE(performs.empty());
}

TEST_F(NoBatteryWriteCacheTest, AControllerWithoutTheOperationIsUnsupportedWhateverTheValue)
{
    // Offering the operation on the storage system alone makes the two targets answer differently:
    // c1 as unsupported, then r1 with the complaint about the value, in target order.
    offer(model->ss, ACCELERATOR);
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->c1, model->r1}, {{"nobatterywritecache", "maybe"}}),
              UNSUPPORTED + NO_BATTERY_EXPECTED);
    EXPECT_EQ(call(Modify::handleNoBatteryWriteCache, {model->a1}, {{"nobatterywritecache", "enable"}}), NOT_A_CONTROLLER);
    EXPECT_TRUE(performs.empty());
}

// readcache runs only where ZAMCLI is exactly "TRUE"; its printer then pages, so only the
// errors (which go straight out) are compared.
class ReadCacheTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        // The operation lists disabled, 64MB and 128MB. A size outside this list, such as 256, is
        // refused by the check against the operation.
        offer(model->c1, READ_CACHE,
              capabilityTree({choices(Config::ATTR_NAME_TQHRAC, {{Config::ATTR_VALUE_TQHRAC_DISABLED},
                                                                  {Config::ATTR_VALUE_TQHRAC_64MB},
                                                                  {Config::ATTR_VALUE_TQHRAC_128MB}})}));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a value left set would let later tests
        // run in the offline environment. The printer's stream is static too and is emptied for
        // the same reason.
        unsetenv("ZAMCLI");
        CLIPrinter::m_pSS.str("");
        ModifyFixture::TearDown();
    }
};

TEST_F(ReadCacheTest, OnlyTheOfflineEnvironmentTakesIt)
{
    // The unset case has to come first, because the loop sets the variable but does not unset it
    // between rounds. The cast gives the list one element type, as nullptr and the string literals
    // would not deduce to the same one.
    for (const char* environment : {static_cast<const char*>(nullptr), "true", "TRUE "}) {
        SCOPED_TRACE(environment ? environment : "unset");
        if (environment != nullptr) {
            setenv("ZAMCLI", environment, 1);
        }
        EXPECT_EQ(call(Modify::handleReadCache, {model->c1}, {{"readcache", "128"}}), OFFLINE_ONLY);
        EXPECT_TRUE(performs.empty());
    }
}

TEST_F(ReadCacheTest, InTheOfflineEnvironmentTheSizeIsCheckedAgainstTheOperation)
{
    setenv("ZAMCLI", "TRUE", 1);
    // The typed number picks the matching listed value: "128" becomes the 128MB constant.
    EXPECT_EQ(call(Modify::handleReadCache, {model->c1}, {{"readcache", "128"}}), "");
    EXPECT_EQ(performs,
              PerformLog({performed("c1", READ_CACHE, {{Config::ATTR_NAME_TQHRAC, Config::ATTR_VALUE_TQHRAC_128MB}})}));
    const std::string refused = call(Modify::handleReadCache, {model->c1}, {{"readcache", "256"}});
    EXPECT_NE(refused.find("\"readcache=256\" is not a valid option for"), std::string::npos) << refused;
    // This handler answers a target that is no controller as unsupported, not with the text about
    // the wrong target. r1 gets the same answer, because READ_CACHE is offered on c1 alone.
    EXPECT_EQ(call(Modify::handleReadCache, {model->a1}, {{"readcache", "64"}}), UNSUPPORTED);
    EXPECT_EQ(call(Modify::handleReadCache, {model->r1}, {{"readcache", "64"}}), UNSUPPORTED);
    // The text of this refusal is not compared, so the error code and the empty log have to show
    // that the leftover stopped the command.
    call(Modify::handleReadCache, {model->c1}, {{"readcache", "64"}, {"forced", ""}});
    EXPECT_EQ(CError::m_nErrorCode, 1);
    EXPECT_TRUE(performs.empty());
}

// setcache: the targets in show order, one parameter "action".
class SetCacheTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        // Targets keep the order they were typed in.
        ShellServices::services().sortDevices = [](DeviceHandleList&, bool) {};
        const auto tree = capabilityTree({choices(Config::ATTR_NAME_CACHE_FLAG, {{Config::ATTR_VALUE_CACHE_FLAG_DISABLE},
                                                                                  {Config::ATTR_VALUE_CACHE_FLAG_FLUSH}})});
        offer(model->c1, FLUSH, tree);
    }

    // Runs setcache as the shell would, from the state it reads: targets, parameters and command
    // text. The error code and the log are cleared just before the run, so what a test then reads
    // belongs to this run. The order of m_targetDevices afterwards is the one sortDevices left.
    std::string setCache(const std::vector<DevicePtr>& targets, const CLI_HELPERS::ParameterList& parameters,
                         const std::string& command = "ctrl slot=1 setcache")
    {
        StorageUTILS& shell = utils();
        shell.m_targetDevices.clear();
        for (const DevicePtr& target : targets) {
            shell.m_targetDevices.push_back({target, false});
        }
        shell.m_parameters = parameters;
        shell.m_commandText = command;
        CError::m_nErrorCode = 0;
        performs.clear();
        session->setCache();
        return takeOutput();
    }
};

TEST_F(SetCacheTest, TheActionFlushesAndDisablesOrKeepsTheCache)
{
    // "flushdisable" sends the DISABLE value and "flushenable" the FLUSH value, so the constants
    // do not mirror the typed words.
    EXPECT_EQ(setCache({model->c1}, {{"action", "flushdisable"}}), "");
    EXPECT_EQ(performs,
              PerformLog({performed("c1", FLUSH, {{Config::ATTR_NAME_CACHE_FLAG, Config::ATTR_VALUE_CACHE_FLAG_DISABLE}})}));
    // The action is taken: the drive failure handler appends the next one to an empty list.
    EXPECT_TRUE(utils().m_parameters.empty());
    EXPECT_EQ(setCache({model->c1}, {{"action", "flushenable"}}), "");
    EXPECT_EQ(performs,
              PerformLog({performed("c1", FLUSH, {{Config::ATTR_NAME_CACHE_FLAG, Config::ATTR_VALUE_CACHE_FLAG_FLUSH}})}));
}

struct SetCacheCase {
    const char* title;
    CLI_HELPERS::ParameterList parameters;
    std::string output;
};

TEST_F(SetCacheTest, AnythingButTheTwoActionsChangesNothing)
{
    // The first parameter must be named "action"; a later one does not count. A query or an
    // unknown action ends in the listing before leftovers are looked at, so "?" with "forced" is
    // no syntax error. After a known action the rest is checked, and of two actions the second is
    // the leftover.
    const SetCacheCase cases[] = {
        {"no parameter", {}, "\nError: Invalid parameters.\n\n"},
        {"a bare word", {{"flushdisable", ""}}, "\nError: Invalid parameters.\n\n"},
        {"another parameter first", {{"forced", ""}, {"action", "flushdisable"}}, "\nError: Invalid parameters.\n\n"},
        {"query", {{"action", "?"}}, ACTION_OPTIONS},
        {"query with more", {{"action", "?"}, {"forced", ""}}, ACTION_OPTIONS},
        {"unknown action", {{"action", "flush"}}, ACTION_OPTIONS},
        {"empty action", {{"action", ""}}, ACTION_OPTIONS},
        {"forced is a leftover", {{"action", "flushdisable"}, {"forced", ""}},
         syntaxError("ctrl slot=1 setcache", "forced")},
        {"action twice", {{"action", "flushenable"}, {"action", "flushdisable"}},
         syntaxError("ctrl slot=1 setcache", "action")},
    };
    for (const SetCacheCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(setCache({model->c1}, c.parameters), c.output);
        EXPECT_TRUE(performs.empty());
    }
}

TEST_F(SetCacheTest, TheFirstTargetMustBeAController)
{
    // With the typed order kept, ld1 comes first and ends the command before c1 is reached.
    EXPECT_EQ(setCache({model->ld1, model->c1}, {{"action", "flushdisable"}}), NOT_A_CONTROLLER);
    EXPECT_TRUE(performs.empty());
}

// The order of show decides which device comes first: here the one typed last.
TEST_F(SetCacheTest, TheTargetsAreTakenInTheOrderShowListsThem)
{
    // Reversing stands in for the order of show: typed as ld1, c1, the targets run as c1, ld1. c1
    // passes the test of the first target and is written, then ld1 is refused as unsupported, so
    // the refusal does not undo the earlier write.
    ShellServices::services().sortDevices = [](DeviceHandleList& devices, bool) {
        std::reverse(devices.begin(), devices.end());
    };
    EXPECT_EQ(setCache({model->ld1, model->c1}, {{"action", "flushenable"}}), UNSUPPORTED);
    EXPECT_EQ(performs,
              PerformLog({performed("c1", FLUSH, {{Config::ATTR_NAME_CACHE_FLAG, Config::ATTR_VALUE_CACHE_FLAG_FLUSH}})}));
    // The sort works on the target list of the shell itself, so the new order is still there after
    // the run.
    EXPECT_EQ(labels(utils().m_targetDevices), std::vector<std::string>({"c1", "ld1"}));
}

// The storage system does not offer the flush: its controller is refused there, and the
// runner stops before the next controller.
TEST_F(SetCacheTest, AControllerOfAStorageSystemIsRefusedAndStopsTheRun)
{
    // The operation is offered on r1 itself and still not found, because the lookup goes to the
    // storage system.
    offer(model->r1, FLUSH);
    EXPECT_EQ(setCache({model->r1}, {{"action", "flushdisable"}}), UNSUPPORTED);
    EXPECT_TRUE(performs.empty());
}

} // namespace
