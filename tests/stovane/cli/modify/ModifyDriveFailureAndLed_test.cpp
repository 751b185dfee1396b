#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyDriveHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// failpd/disablepd and led on the test model: the drives failed, the controller's cache
// flushed and given back around them, the blink arguments sent, the duration range and its
// refusals, and the enclosure that blinks for a drive of a storage system.
namespace {

using namespace ModifyTest;
namespace Blink = Interface::ConfigMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* BLINK = Blink::OPERATION_WRITE_DEVICE_BLINK;
constexpr const char* FAIL = Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
constexpr const char* SETCACHE = "setcache";
constexpr std::uint32_t SET = Core::DeviceOperation::ACTION_SET;

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;

std::string durations(const std::string& maximum)
{
    return "\nAvailable options are:\n   1 - " + maximum + " seconds\n";
}

// A refused duration: the range below the message, laid out as its continuation lines.
using TestSupport::BAD_DURATION;

std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

std::string uniqueId(const DevicePtr& device)
{
    return device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
}

// The setcache handler stands in here: it takes its entry and, like the operation runner it
// hands over to, does nothing once an error is recorded; otherwise it records the targets
// and the action (as a perform on the targets) into the log of the running test, or refuses
// the flush when the test says so.
PerformLog* setCacheLog = nullptr;
bool refuseFlush = false;

void recordSetCache(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const std::string action = CLI_HELPERS::takeParameterValue(utils.m_parameters, "action", "");
    if (CError::m_nErrorCode != 0) {
        return;
    }
    if (refuseFlush && action == "flushdisable") {
        CError::reportError("flush refused", "", 1);
        return;
    }
    std::string targets;
    for (const TargetEntry& entry : utils.m_targetDevices) {
        targets += (targets.empty() ? "" : ",") + labelOf(entry.device);
    }
    setCacheLog->push_back(performed(targets, SETCACHE, {{"action", action}}));
}

class DriveFailureTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        setCacheLog = &performs;
        refuseFlush = false;
        ShellServices::services().setCache = recordSetCache;
    }
    void TearDown() override
    {
        setCacheLog = nullptr;
        ModifyFixture::TearDown();
    }

    // The controller gives its cache a write share and logical drive 2 uses it.
    void cacheWrites(const std::string& ratio)
    {
        publish(*model->c1, Controller::ATTR_NAME_CACHE_RATIO, ratio);
        publish(*model->ld2, Volume::ATTR_NAME_ARRAY_ACCELERATOR, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
    }
};

const Perform FLUSH_DISABLE = performed("c1", SETCACHE, {{"action", "flushdisable"}});
const Perform FLUSH_ENABLE = performed("c1", SETCACHE, {{"action", "flushenable"}});

TEST_F(DriveFailureTest, TheCacheIsFlushedAndDisabledOnceAroundTheDrivesOfAnArrayWhoseLogicalDriveUsesIt)
{
    cacheWrites("ATTR_VALUE_CACHE_RATIO_25_75");
    offer(model->a1, FAIL);
    offer(model->a2, FAIL);
    EXPECT_EQ(call(Modify::handleFailPhysicalDrive, {model->a1, model->a2}, {{"failpd", ""}}, true), "");
    EXPECT_EQ(performs, (PerformLog{FLUSH_DISABLE, performed("a1", FAIL), performed("a2", FAIL), FLUSH_ENABLE}));
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

struct CacheCase {
    const char* name;
    const char* ratio;  // nullptr: the controller publishes none
    bool accelerated;   // logical drive 2 uses the accelerator
    const char* target; // the drive named in the command
    bool flushed;
};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

class CacheSteps : public DriveFailureTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CacheSteps, DecideWhetherTheCacheIsTouched)
{
    const CacheCase& c = GetParam();
    if (c.ratio != nullptr) {
        publish(*model->c1, Controller::ATTR_NAME_CACHE_RATIO, c.ratio);
    }
    if (c.accelerated) {
        publish(*model->ld2, Volume::ATTR_NAME_ARRAY_ACCELERATOR, Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
    }
    const DevicePtr drive = std::string(c.target) == "1I:1:3" ? model->u1 : model->a1;
    offer(drive, FAIL);
    EXPECT_EQ(run(std::string("controller slot=1 physicaldrive ") + c.target + " modify disablepd forced"), "");
    const Perform failed = performed(labelOf(drive), FAIL);
    const PerformLog expected = c.flushed ? PerformLog{FLUSH_DISABLE, failed, FLUSH_ENABLE} : PerformLog{failed};
    EXPECT_EQ(performs, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Failpd, CacheSteps,
    ::testing::Values(CacheCase{"WriteShareAndAccelerator", "ATTR_VALUE_CACHE_RATIO_50_50", true, "1I:1:1", true},
                      CacheCase{"ReadOnlyCache", Controller::ATTR_VALUE_CACHE_RATIO_100_0, true, "1I:1:1", false},
                      CacheCase{"NoCacheRatio", nullptr, true, "1I:1:1", false},
                      CacheCase{"NoLogicalDriveUsesTheCache", "ATTR_VALUE_CACHE_RATIO_50_50", false, "1I:1:1", false},
                      CacheCase{"UnassignedDrive", "ATTR_VALUE_CACHE_RATIO_50_50", true, "1I:1:3", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailRefusal {
    const char* name;
    const char* command;
    std::string output;
};

void PrintTo(const FailRefusal& c, std::ostream* out) { *out << c.name; }

class FailRefusals : public DriveFailureTest, public ::testing::WithParamInterface<FailRefusal> {};

TEST_P(FailRefusals, ChangeNothing)
{
    cacheWrites("ATTR_VALUE_CACHE_RATIO_50_50");
    offer(model->a1, FAIL);
    EXPECT_EQ(run(GetParam().command), GetParam().output);
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failpd, FailRefusals,
    ::testing::Values(
        FailRefusal{"WithoutForced", "controller slot=1 physicaldrive 1I:1:1 modify failpd", FORCED_REFUSAL},
        FailRefusal{"LogicalDriveTarget", "controller slot=1 logicaldrive 1 modify failpd forced",
                    "\nError: The specified target must be a physical drive.\n\n"},
        FailRefusal{"Leftover", "controller slot=1 physicaldrive 1I:1:1 modify failpd raid=5 forced",
                    syntaxError("controller slot=1 physicaldrive 1I:1:1 modify failpd raid=5 forced", "raid")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveFailureTest, BothNamesTogetherFailTheDriveOnce)
{
    offer(model->u1, FAIL);
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify failpd disablepd forced"), "");
    EXPECT_EQ(performs, PerformLog{performed("u1", FAIL)});
}

// A drive that cannot be powered down is reported and the others are failed all the same;
// the cache is given back all the same, and the drive's error stays the command's outcome.
TEST_F(DriveFailureTest, ADriveWithoutPowerDownIsReportedAndTheOthersFail)
{
    cacheWrites("ATTR_VALUE_CACHE_RATIO_50_50");
    offer(model->a1, FAIL);
    offer(model->u1, FAIL).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(call(Modify::handleFailPhysicalDrive, {model->a1, model->a2, model->u1}, {{"failpd", ""}}, true),
              "\n"
              "Error: physicaldrive 1I:1:2 does not have power down capability.\n"
              "\n" + INCOMPLETE);
    EXPECT_EQ(performs, (PerformLog{FLUSH_DISABLE, performed("a1", FAIL), performed("u1", FAIL), FLUSH_ENABLE}));
    EXPECT_EQ(labels(utils().m_targetDevices), (std::vector<std::string>{"a1", "a2", "u1"}));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// A refused flush is reported; the drives are failed all the same, and the cache that was not
// disabled is not enabled.
TEST_F(DriveFailureTest, ARefusedFlushIsReportedAndTheDrivesFail)
{
    cacheWrites("ATTR_VALUE_CACHE_RATIO_50_50");
    refuseFlush = true;
    offer(model->a1, FAIL);
    EXPECT_EQ(call(Modify::handleFailPhysicalDrive, {model->a1}, {{"failpd", ""}}, true), "\nError: flush refused\n\n");
    EXPECT_EQ(performs, PerformLog{performed("a1", FAIL)});
}

class LedTest : public ModifyFixture {
protected:
    // The blink operation with the range it publishes for its interval.
    void offerBlink(const DevicePtr& device, const std::string& maximum = "86400")
    {
        offer(device, BLINK, capabilityTree({openRange(Blink::ATTR_NAME_BLINK_INTERVAL, "0", maximum)}));
    }

    Perform blinked(const DevicePtr& performer, const DevicePtr& target, const std::string& interval) const
    {
        return performed(labelOf(performer), BLINK,
                         {{Blink::ATTR_NAME_BLINK_INTERVAL, interval},
                          {Blink::ATTR_NAME_CONCATENATE, Blink::ATTR_VALUE_CONCATENATE_TRUE},
                          {Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, uniqueId(target)}});
    }
};

struct LedCase {
    const char* name;
    const char* parameters;
    std::string output;
    const char* interval; // nullptr: nothing blinks
    std::int32_t code;
};

void PrintTo(const LedCase& c, std::ostream* out) { *out << c.name; }

class LedValues : public LedTest, public ::testing::WithParamInterface<LedCase> {};

TEST_P(LedValues, SendTheIntervalOrRefuse)
{
    const LedCase& c = GetParam();
    offerBlink(model->u1);
    EXPECT_EQ(run(std::string("controller slot=1 physicaldrive 1I:1:3 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.interval == nullptr ? PerformLog{} : PerformLog{blinked(model->u1, model->u1, c.interval)});
    EXPECT_EQ(CError::m_nErrorCode, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Led, LedValues,
    ::testing::Values(
        LedCase{"OnForAnHour", "led=on", "", "3600", 0}, LedCase{"LeadingZeros", "led=on duration=0042", "", "42", 0},
        LedCase{"TrailingCharacters", "led=on duration=10x", "", "10", 0},
        LedCase{"TheMaximum", "led=on duration=86400", "", "86400", 0},
        LedCase{"OffIgnoresTheDuration", "led=off duration=5", "", "0", 0},
        LedCase{"ForcedChangesNothing", "led=off forced", "", "0", 0},
        LedCase{"Zero", "led=on duration=0", BAD_DURATION, nullptr, 1},
        LedCase{"AboveTheMaximum", "led=on duration=86401", BAD_DURATION, nullptr,
                1},
        LedCase{"NotANumber", "led=on duration=abc", BAD_DURATION, nullptr, 1},
        LedCase{"Negative", "led=on duration=-1", BAD_DURATION, nullptr, 1},
        LedCase{"OffChecksTheDurationToo", "led=off duration=0", BAD_DURATION,
                nullptr, 1},
        LedCase{"Query", "led=on duration=?", durations("86400") + "\n", nullptr, 0},
        LedCase{"QueryAfterABadValue", "led=blink duration=?", "\nError: blink\n\n" + durations("86400") + "\n", nullptr, 1},
        LedCase{"UnknownValue", "led=blink", "\nError: blink\n\n", nullptr, 1},
        LedCase{"QuestionMarkIsNoQuery", "led=?", "\nError: ?\n\n", nullptr, 1},
        LedCase{"Leftover", "led=on raid=5",
                syntaxError("controller slot=1 physicaldrive 1I:1:3 modify led=on raid=5", "raid"), nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedTest, WithoutAPublishedRangeTheHandlersOwnBoundsHold)
{
    offer(model->u1, BLINK);
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify led=on duration=?"), durations("864000") + "\n");
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify led=on duration=864000"), "");
    EXPECT_EQ(performs, PerformLog{blinked(model->u1, model->u1, "864000")});
}

TEST_F(LedTest, AFirstTargetWithoutTheBlinkAsksTheHandlersOwnRangeAndIsReported)
{
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify led=on duration=?"), durations("864000") + "\n");
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify led=on"), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
}

// Every target is tried: one without the operation is reported, the others blink.
TEST_F(LedTest, EveryTargetBlinksInTurn)
{
    offerBlink(model->a1);
    offerBlink(model->u1);
    EXPECT_EQ(call(Modify::handleLed, {model->a1, model->a2, model->u1}, {{"led", "on"}, {"duration", "60"}}),
              UNSUPPORTED);
    EXPECT_EQ(performs, (PerformLog{blinked(model->a1, model->a1, "60"), blinked(model->u1, model->u1, "60")}));
}

TEST_F(LedTest, AFailedBlinkIsReported)
{
    offer(model->u1, BLINK).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(run("controller slot=1 physicaldrive 1I:1:3 modify led=on"), INCOMPLETE);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// A drive of a storage system that cannot blink itself is blinked by the first enclosure of
// the storage system that can, naming the drive; without one the storage system is asked.
TEST_F(LedTest, AStorageSystemsEnclosureBlinksForItsDrive)
{
    const DevicePtr drive = addDrive(model->ss, "x1", 5, "1E", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    const DevicePtr mute = addEnclosure(model->ss, "m1", 1, "ENC1");
    EXPECT_EQ(call(Modify::handleLed, {drive}, {{"led", "on"}}), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});

    offerBlink(model->ss);
    EXPECT_EQ(call(Modify::handleLed, {drive}, {{"led", "off"}}), "");
    EXPECT_EQ(performs, PerformLog{blinked(model->ss, drive, "0")});

    const DevicePtr blinking = addEnclosure(model->ss, "b1", 2, "ENC2");
    offerBlink(blinking);
    offerBlink(mute, "10");
    // The enclosure before it now offers the blink too, and is the first.
    EXPECT_EQ(call(Modify::handleLed, {drive}, {{"led", "on"}}), "");
    EXPECT_EQ(performs, PerformLog{blinked(mute, drive, "3600")});
}

TEST_F(LedTest, ADeviceThatBlinksItselfIsNeverReplaced)
{
    const DevicePtr drive = addDrive(model->ss, "x1", 5, "1E", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    offerBlink(addEnclosure(model->ss, "b1", 2, "ENC2"));
    offerBlink(drive);
    EXPECT_EQ(call(Modify::handleLed, {drive}, {{"led", "on"}, {"duration", "7"}}), "");
    EXPECT_EQ(performs, PerformLog{blinked(drive, drive, "7")});
}

// After the shell has reported a syntax error, the blink is checked but nothing runs.
TEST_F(LedTest, NothingBlinksAfterASyntaxError)
{
    offerBlink(model->u1);
    utils().m_syntaxError = true;
    EXPECT_EQ(call(Modify::handleLed, {model->u1}, {{"led", "on"}}), "");
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(call(Modify::handleLed, {model->a1}, {{"led", "on"}}), UNSUPPORTED);
}

} // namespace
