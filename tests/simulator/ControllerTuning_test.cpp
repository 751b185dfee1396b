/*
 * Builds one-controller machine files from JSON fragments and follows them through three stages:
 * reading with its error messages, writing back, and the replies of the emulated controller. The
 * file tests pass text directly to readMachine and writeMachine. The reply tests build a
 * SimulatedMachine first, send legacy read commands and view the returned bytes as payload
 * records. Each setting is tried both present and absent, because an absent one must stay out of
 * the written file and show its default in the replies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// A controller's tuning and its cache's condition in the machine file, as the loader checks
// them, the writer keeps them and the emulated controller reports them.
namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

// The fragment is spliced in right after the drives array, so it must be empty or begin with a
// comma. It may hold other controller keys than tuning; the cache tests use it for theirs.
std::string machineWith(const std::string& tuning)
{
    return R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60", "drives": [])" +
           tuning + "}]}";
}

// The numbers and priorities differ from what a controller without tuning reports, for example a
// monitorDelay of 30 against 60, so a setting that was ignored would show in the replies.
const std::string TUNING = R"(, "tuning": {"rebuildPriority": "high", "expandPriority": "medium", "postPromptTimeout": 15,
    "queueDepth": 8, "elevatorSort": false, "monitorDelay": 30, "degradedPerformanceOptimization": true,
    "inconsistencyRepair": true, "waitForCacheRoom": true, "inconsistencyNotification": true, "raid1WriteBuffering": true,
    "requestCoalescing": false, "failDrivesWithReravErrors": true})";

// Copies no more than the reply holds. A reply shorter than the record leaves the remaining fields
// zero instead of reading past the data.
template <class Record>
Record recordOf(const Passthrough& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

TEST(ControllerTuningFile, ImpossibleSettingsAreRefused)
{
    // Each case pairs a fragment with the end of its message. For queueDepth two checks answer: 1
    // and 3 are within the range but not in the list, while 64 already fails the upper limit and
    // gets the other message.
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "tuning": {"rebuildPriority": "urgent"})",
         "$.controllers[0].tuning.rebuildPriority: \"urgent\" is not one of \"low\", \"medium\", \"high\""},
        {R"(, "tuning": {"queueDepth": 3})", "$.controllers[0].tuning.queueDepth: expected 0 (automatic), 2, 4, 8, 16 or 32"},
        {R"(, "tuning": {"queueDepth": 1})", "$.controllers[0].tuning.queueDepth: expected 0 (automatic), 2, 4, 8, 16 or 32"},
        {R"(, "tuning": {"queueDepth": 64})", "$.controllers[0].tuning.queueDepth: above the largest value, 32"},
        {R"(, "tuning": {"postPromptTimeout": 256})", "$.controllers[0].tuning.postPromptTimeout: above the largest value, 255"},
        {R"(, "tuning": {"elevatorSort": 1})", "$.controllers[0].tuning.elevatorSort: expected true or false"},
    };
    for (const auto& [tuning, message] : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWith(tuning), "m.json");
        EXPECT_FALSE(result.ok) << tuning;
        // The prefix carries the name given to readMachine, so the expected text changes with that
        // argument.
        EXPECT_EQ(result.message, std::string("machine file m.json: ") + message) << tuning;
    }
}

TEST(ControllerTuningFile, TheTuningSurvivesAWriteBackAndIsLeftOutWithoutIt)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(TUNING), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    // The second output is compared with the first output and not with the input text, whose
    // layout and key order the writer need not keep.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    EXPECT_EQ(second.machine.controllers[0].tuning.queueDepth, 8U);
    EXPECT_FALSE(second.machine.controllers[0].tuning.elevatorSort);
    EXPECT_FALSE(second.machine.controllers[0].tuning.requestCoalescing);
    EXPECT_TRUE(second.machine.controllers[0].tuning.failDrivesWithReravErrors);
    const Simulator::MachineReadResult plain = Simulator::readMachine(machineWith(""), "plain.json");
    ASSERT_TRUE(plain.ok) << plain.message;
    // Searching for the bare word works because it occurs nowhere else in this machine's text.
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("tuning"), std::string::npos);
}

TEST(ControllerTuningReplies, TheSettingsShowInTheirReplies)
{
    // legacyRead is given no machine, so this object has to exist before the reads and stay in
    // scope until the last one.
    TestSupport::SimulatedMachine machine{machineWith(TUNING)};
    const auto identify = recordOf<IDENTIFY_CONTROLLER>(legacyRead(0x11, 0, 512));
    EXPECT_EQ(identify.pbFeaturesSupported[0] & 0x04, 0x04);
    // The mask covers three bits, and comparing with the mask itself requires all three to be set.
    EXPECT_EQ(identify.dwEvenMoreControllerFlags & 0x70U, 0x70U);
    const auto parameters = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    // Priorities are reported as numbers: "high" is 128, "medium" is 64, and a controller without
    // tuning reports 0.
    EXPECT_EQ(parameters.bRebuildPriority, 128);
    EXPECT_EQ(parameters.bExpandPriority, 64);
    EXPECT_EQ(parameters.bPOSTPromptTimeout, 15);
    EXPECT_EQ(parameters.wQueueDepth, 8);
    // Inverted, as the tuning has elevatorSort false.
    EXPECT_EQ(parameters.bElevatorState, 1);
    EXPECT_EQ(parameters.bControllerConfigurationFlags, 0x04 | 0x08 | 0x10 | 0x40 | 0x80);
    EXPECT_EQ(parameters.bDriveConfigurationFlags & 0x40, 0x40);
    const auto cache = recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 1024));
    // The support flag says that the controller has the option, the configuration flag below that
    // waitForCacheRoom is switched on. Without tuning even the support flag is clear.
    EXPECT_EQ(cache.bCacheSupportFlags & 0x04, 0x04);
    EXPECT_EQ(cache.bCacheConfigurationFlags & 0x04, 0x04);
    EXPECT_EQ(recordOf<MNP_STATUS>(legacyRead(0x72, 0, 512)).wMNPDelay, 30);
}

TEST(ControllerTuningReplies, WithoutTuningTheControllerHasFactorySettingsAndNoOptions)
{
    TestSupport::SimulatedMachine machine{machineWith("")};
    const auto identify = recordOf<IDENTIFY_CONTROLLER>(legacyRead(0x11, 0, 512));
    EXPECT_EQ(identify.pbFeaturesSupported[0] & 0x04, 0);
    const auto parameters = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    EXPECT_EQ(parameters.bRebuildPriority, 0);
    EXPECT_EQ(parameters.wQueueDepth, 0);
    EXPECT_EQ(parameters.bControllerConfigurationFlags, 0);
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 1024)).bCacheSupportFlags & 0x04, 0);
    // The delay is the one default here that is not zero: 60 without tuning.
    EXPECT_EQ(recordOf<MNP_STATUS>(legacyRead(0x72, 0, 512)).wMNPDelay, 60);
}

TEST(CacheConditionFile, ADisabledCacheIsCheckedKeptAndReported)
{
    const std::string cache = R"(, "cache": {"size": "512 MiB", "disabled": {"code": 17, "permanently": true}, "flashDetached": true})";
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(cache), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    // A second reading and writing must give the same text, so the disabled cache and its detached
    // flash survive the trip.
    EXPECT_EQ(Simulator::writeMachine(Simulator::readMachine(written, "second.json").machine), written);
    // 32 is one above the largest code. The next case shows that an empty disabled object is not
    // taken as a cache that runs: the code is required.
    const Simulator::MachineReadResult wrong =
        Simulator::readMachine(machineWith(R"(, "cache": {"size": "512 MiB", "disabled": {"code": 32}})"), "m.json");
    EXPECT_EQ(wrong.message, "machine file m.json: $.controllers[0].cache.disabled.code: above the largest value, 31");
    const Simulator::MachineReadResult missing =
        Simulator::readMachine(machineWith(R"(, "cache": {"size": "512 MiB", "disabled": {}})"), "m.json");
    EXPECT_EQ(missing.message, "machine file m.json: $.controllers[0].cache.disabled.code: missing");
    // At 512 KiB the cache is below the 1 MiB limit, so a condition on it is refused for the cache
    // as a whole and the path ends at cache.
    const Simulator::MachineReadResult tiny =
        Simulator::readMachine(machineWith(R"(, "cache": {"size": "512 KiB", "flashDetached": true})"), "m.json");
    EXPECT_EQ(tiny.message, "machine file m.json: $.controllers[0].cache: a cache smaller than 1 MiB has no condition to report");

    TestSupport::SimulatedMachine machine{machineWith(cache)};
    const auto reply = recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512));
    // The whole field is compared, 0x20004. Bit 0, the only one a running cache reports, must
    // therefore be clear.
    EXPECT_EQ(reply.dwCacheFlags, (1U << 2) | (1U << 17));
    EXPECT_EQ(reply.wCacheDisableCode, 17);
}

TEST(CacheConditionFile, ARunningCacheWritesNoCondition)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(R"(, "cache": {"size": "512 MiB"})"), "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    const std::string written = Simulator::writeMachine(read.machine);
    EXPECT_EQ(written.find("disabled"), std::string::npos);
    EXPECT_EQ(written.find("flashDetached"), std::string::npos);
    TestSupport::SimulatedMachine machine{machineWith(R"(, "cache": {"size": "512 MiB"})")};
    // Comparing with exactly 1 also proves that no condition bit is set.
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).dwCacheFlags, 1U);
}

} // namespace
