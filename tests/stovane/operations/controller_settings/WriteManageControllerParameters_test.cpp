/*
 * Runs the operation that changes controller-wide settings against a stubbed controller and checks
 * which commands it sends, in what order and with what bytes. The fixture primes the stub with a
 * cache record, a parameter record and a surface status; run() turns name and value pairs into
 * arguments, and the outcome is read from the returned status and from the commands the stub
 * recorded. That record grows from run to run, so the loops empty it before each case. Writes take
 * three forms: a cache or parameter record sent back with a change, a bare surface delay, or the
 * whole surface status with its settings record rewritten.
 */
#include "operations/controller_settings/WriteManageControllerParameters.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ReadsTree.h"

#include <gtest/gtest.h>

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::CONTROLLER_HANDLE;
using Arguments = std::vector<std::pair<const char*, std::string>>;

// Command opcodes as the stub records them. Several tests compare the complete list sent, so an
// added, dropped or reordered command fails them even when the written bytes are right.
// SET_SURFACE serves two kinds of write, told apart by the address: 0 for a bare delay and 1 for
// the whole surface status.
constexpr std::uint8_t IDENTIFY = 0x11;
constexpr std::uint8_t SET_SURFACE = 0x60;
constexpr std::uint8_t SET_PARAMETERS = 0x63;
constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
constexpr std::uint8_t SENSE_SURFACE = 0x70;
constexpr std::uint8_t SET_CACHE = 0xC0;
constexpr std::uint8_t SENSE_CACHE = 0xC1;
// Place of the settings record inside the surface status. SetUp stores it in the status's own
// offset field and the priority test reads the written record back from here, so both sides have
// to use the same value.
constexpr std::uint32_t SETTINGS_OFFSET = 1454;

// Copies what was sent into a zeroed record. The copy stops at the shorter of the two lengths: a
// short payload leaves zeros at the end and a long one is cut, so neither shows up as an error
// here. A test that cares about the length has to check it separately, as the priority test does.
template <class Record>
Record recordOf(const ReadsTest::TolkSent& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sent.data.size(), sizeof record));
    return record;
}

// A controller whose cache record holds 512 units at shift 2, whose parameters carry marker
// bytes the operation must send back as read, and whose surface status names its settings
// record with a schedule already in it.
class ManageControllerParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The percentage of 50 doubles as a marker: the split tests ask for other percentages and
        // still expect 50 to come back in this field.
        CACHE_CONFIG_STATUS cache{};
        cache.wTotalMemorySize = 512;
        cache.bMemorySizeShiftFactor = 2;
        cache.wReadCacheSize = 256;
        cache.wWriteCacheSize = 256;
        cache.bPercentReadCache = 50;
        stub.answer(CONTROLLER_HANDLE, SENSE_CACHE, ReadsTest::bytesOf(cache));
        // The starting values differ from those the tests write: 0x40 is neither the 0x76 of high
        // nor the 0 of low, and 15 is neither 30 nor 0. A setting that was not applied therefore
        // shows in the comparison.
        parameters.bRebuildPriority = 0x40;
        parameters.bExpandPriority = 0x40;
        parameters.bPOSTPromptTimeout = 15;
        parameters.bDriveConfigurationFlags = 0x81;
        parameters.bNVRAMFlags = 0x5A;
        stub.answer(CONTROLLER_HANDLE, SENSE_PARAMETERS, ReadsTest::bytesOf(parameters));
        answerSurfaceStatus(SETTINGS_OFFSET);
    }

    // Builds a zeroed surface status with the given offset and a delay, and makes it the answer to
    // the surface read. The schedule and progress are filled in only when a settings record at
    // that offset ends within the status. The offset test calls this again to replace the answer
    // given in SetUp.
    void answerSurfaceStatus(std::uint32_t offset)
    {
        std::vector<std::uint8_t> status(sizeof(SURFACE_STATUS), 0);
        std::memcpy(status.data() + offsetof(SURFACE_STATUS, dwOffsetToControllerSurfaceAnalysis), &offset, sizeof offset);
        // None of the priority cases expects 77, so their delay checks show that the field was
        // rewritten and not just sent back.
        const std::uint16_t delay = 77;
        std::memcpy(status.data() + offsetof(SURFACE_STATUS, wSurfaceDelay), &delay, sizeof delay);
        if (offset + sizeof(SURFACE_ANALYSIS_SETTINGS) <= status.size()) {
            // Start values run from 1 to 7 by position, so a test can tell which day was changed:
            // a new Monday start replaces the 2 at index 1 and leaves its neighbours alone.
            for (unsigned day = 0; day < 7; ++day) {
                status[offset + offsetof(SURFACE_ANALYSIS_SETTINGS, bExpectedIdleTimeStart) + day] = static_cast<std::uint8_t>(day + 1);
                status[offset + offsetof(SURFACE_ANALYSIS_SETTINGS, bExpectedIdleTimeDuration) + day] = 4;
            }
            // Stands for state left by an earlier scan, which a rewrite of the settings must carry
            // over.
            status[offset + offsetof(SURFACE_ANALYSIS_SETTINGS, bLastRunPercentComplete)] = 99;
        }
        stub.answer(CONTROLLER_HANDLE, SENSE_SURFACE, status);
    }

    // Adds the pairs as arguments in the order given and performs the operation on the tree's
    // controller. Each call makes a new operation, so no argument of an earlier case lingers; the
    // raw pointer is handed to perform() and not deleted here. An empty list performs the
    // operation with no arguments at all.
    Core::OperationReturn run(const Arguments& arguments)
    {
        auto* operation = new Operations::WriteManageControllerParameters;
        for (const auto& [name, value] : arguments) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
        }
        return ReadsTest::perform(*tree.controller, operation);
    }

    // Data of the last command sent with this opcode. When there was none the result is empty, so
    // a comparison with expected bytes fails in the ordinary way instead of calling back() on an
    // empty list.
    std::vector<std::uint8_t> written(std::uint8_t opcode) const
    {
        const std::vector<ReadsTest::TolkSent> sent = stub.sentWith(opcode);
        return sent.empty() ? std::vector<std::uint8_t>() : sent.back().data;
    }

    ReadsTest::ControllerStub stub;
    ReadsTest::ControllerTree tree;
    // Kept as a member because the parameter test starts from this record to build the bytes it
    // expects.
    CONTROLLER_PARAMETERS parameters{};
};

// The cache and parameter records are read even when nothing is asked for. The second case shows
// that the surface analysis mode alone succeeds and causes no further command.
TEST_F(ManageControllerParameters, WithoutArgumentsBothRecordsAreReadAndNothingIsWritten)
{
    const Arguments cases[] = {{}, {{Controller::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"}}};
    for (const Arguments& arguments : cases) {
        stub.tolk.clear();
        EXPECT_TRUE(run(arguments).IsSuccess());
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_CACHE, SENSE_PARAMETERS}));
    }
}

// Each setting changes its own byte of the controller parameters; every other byte goes back
// as the controller gave it.
TEST_F(ManageControllerParameters, ParameterSettingsChangeOnlyTheirByte)
{
    struct Case {
        // Needs at least one pair, since failures are labelled with the value of the first.
        Arguments arguments;
        // Position of the changed byte within the parameter record as sent.
        std::size_t offset;
        std::uint8_t value;
    };
    // High is expected as 0x76 and low as 0. A timeout of 0 is a real value: it has to replace the
    // 15 in the record, not be taken as a setting left out.
    const Case cases[] = {
        {{{Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH}}, 14, 0x76},
        {{{Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW}}, 14, 0},
        {{{Controller::ATTR_NAME_EXPAND_PRIORITY, Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH}}, 15, 0x76},
        {{{Controller::ATTR_NAME_EXPAND_PRIORITY, Controller::ATTR_VALUE_EXPAND_PRIORITY_LOW}}, 15, 0},
        {{{Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "30"}}, 120, 30},
        {{{Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "0"}}, 120, 0},
    };
    for (const Case& item : cases) {
        stub.tolk.clear();
        ASSERT_TRUE(run(item.arguments).IsSuccess()) << item.arguments[0].second;
        // No identify command is expected here, unlike in the cache tests, because the cache split
        // is not being changed.
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_CACHE, SENSE_PARAMETERS, SET_PARAMETERS}));
        // Taking the fixture's record and changing one byte makes the comparison cover the whole
        // record, so a lost marker such as 0x81 or 0x5A fails the test as surely as a wrong
        // setting.
        std::vector<std::uint8_t> expected = ReadsTest::bytesOf(parameters);
        expected[item.offset] = item.value;
        EXPECT_EQ(written(SET_PARAMETERS), expected) << item.arguments[0].second;
    }
}

// The expected sizes are in the same units as the record's total. With 512 there, 25 percent gives
// 128 to reading and leaves 384 for writing, so the shift of 2 must not appear as a factor of four
// in what is written.
TEST_F(ManageControllerParameters, CacheSplitIsScaledByTheRecordsShift)
{
    struct Case {
        Arguments arguments;
        std::uint16_t read;
        std::uint16_t write;
    };
    // The ratio word names the read share first and the write share second: 100_0 gives all 512
    // units to reading, and 25_75 gives the same 128 and 384 as a read percentage of 25.
    const Case cases[] = {
        {{{Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "25"}}, 128, 384},
        {{{Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "0"}}, 0, 512},
        {{{Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_100_0"}}, 512, 0},
        {{{Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75"}}, 128, 384},
        // The read percentage wins over the ratio word.
        {{{Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_100_0"}, {Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "50"}},
         256,
         256},
    };
    for (const Case& item : cases) {
        stub.tolk.clear();
        ASSERT_TRUE(run(item.arguments).IsSuccess()) << item.arguments[0].second;
        // A change of the split adds an identify command ahead of the two reads. No parameter
        // write follows, as no parameter was asked for.
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{IDENTIFY, SENSE_CACHE, SENSE_PARAMETERS, SET_CACHE}));
        const auto cache = recordOf<CACHE_CONFIG_STATUS>(stub.sentWith(SET_CACHE).back());
        EXPECT_EQ(cache.wReadCacheSize, item.read) << item.arguments[0].second;
        EXPECT_EQ(cache.wWriteCacheSize, item.write) << item.arguments[0].second;
        EXPECT_EQ(cache.bPercentReadCache, 50) << "the rest of the record goes back as read";
    }
}

// The rebuild priority in the same call would be acceptable by itself. With identify as the only
// command sent, the refusal comes before the records are read and no part of the request is
// applied.
TEST_F(ManageControllerParameters, SplitCacheControllerRefusesTheWholeCall)
{
    std::vector<std::uint8_t> identify(512, 0);
    // With this bit set in the identify data, the operation reports a split cache.
    identify[269] = 0x20;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, identify);
    const Core::OperationReturn result = run({{Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "50"},
                                              {Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH}});
    EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_STATUS).c_str()), "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON).c_str()),
              "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE");
    EXPECT_EQ(stub.opcodes(), std::vector<std::uint8_t>{IDENTIFY});
}

// A value the controller cannot take, or a setting given without a value, is reported by
// name before any command is sent.
TEST_F(ManageControllerParameters, UnusableValuesAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        const char* value;
        const char* status;
    };
    // The status separates a setting that has no value from one whose value is unusable. Some
    // refused values look nearly right: 256 is one more than the timeout's single byte can hold,
    // 75_75 adds up to 150 instead of 100, 50_50 lacks the prefix of the ratio words, and the
    // expand priority does not accept the word meant for the rebuild priority.
    const Case cases[] = {
        {Controller::ATTR_NAME_REBUILD_PRIORITY, "ATTR_VALUE_REBUILD_PRIORITY_FAST", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_REBUILD_PRIORITY, "", Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {Controller::ATTR_NAME_EXPAND_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "256", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "ten", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "-1", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "101", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "50/50", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_75_75", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_CACHE_RATIO, "50_50", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, "SOMETIMES", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "abc", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "", Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, "25", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION, "x", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& item : cases) {
        stub.tolk.clear();
        // A good setting beside the bad one is not sent either.
        const bool timeout = std::string(item.name) == Controller::ATTR_NAME_POST_PROMPT_TIMEOUT;
        // The good setting is a timeout of 20, or a high expand priority when the timeout itself
        // is being tested, so that the two arguments do not share a name. It stands first in the
        // list, so an operation that acted on arguments as it met them would send something before
        // reaching the bad one.
        const Core::OperationReturn result =
            run({{timeout ? Controller::ATTR_NAME_EXPAND_PRIORITY : Controller::ATTR_NAME_POST_PROMPT_TIMEOUT,
                  timeout ? Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH : "20"},
                 {item.name, item.value}});
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_STATUS).c_str()), item.status) << item.name << "=" << item.value;
        // The name reported has to be that of the bad argument, not of the good one beside it.
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()), item.name);
        EXPECT_TRUE(stub.tolk.empty()) << item.name << "=" << item.value;
    }
}

// The plain delay is multiplied by ten and the extended one is already in tenths; both stop at
// 300. So 12 becomes 120, 45 would be 450 and becomes 300, an extended 25 stays 25 and an extended
// 500 becomes 300.
TEST_F(ManageControllerParameters, PlainDelaysAreCappedAndWrittenInTenths)
{
    struct Case {
        const char* name;
        const char* value;
        std::uint16_t tenths;
    };
    const Case cases[] = {
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "45", 300},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "12", 120},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "0", 0},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "500", 300},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "25", 25},
    };
    for (const Case& item : cases) {
        stub.tolk.clear();
        ASSERT_TRUE(run({{item.name, item.value}}).IsSuccess());
        const std::vector<ReadsTest::TolkSent> sent = stub.sentWith(SET_SURFACE);
        ASSERT_EQ(sent.size(), 1u);
        // Address 0 with 512 bytes is the form that carries only a delay. The surface status is
        // not read for it, as the count below confirms.
        EXPECT_EQ(sent[0].address, 0u);
        EXPECT_EQ(sent[0].length, 512u);
        EXPECT_EQ(recordOf<SURFACE_DELAY>(sent[0]).wDelay, item.tenths) << item.name << "=" << item.value;
        EXPECT_EQ(stub.sentWith(SENSE_SURFACE).size(), 0u);
    }
}

// With a priority the surface status is read, its settings record changed and the whole status
// sent back. A delay given in the same call travels in that write, so exactly one surface command
// is expected.
TEST_F(ManageControllerParameters, PriorityRewritesTheSettingsRecordInTheSurfaceStatus)
{
    struct Case {
        Arguments arguments;
        std::uint32_t options;
        std::uint16_t priority;
        // In tenths. The disabled case expects 30 here and an idle delay of 0, although its
        // argument of 10 would come to 100; in the other cases both delays are equal.
        std::uint16_t surfaceDelay;
        std::uint16_t idleDelay;
        std::vector<std::uint8_t> starts;
    };
    // The start values that answerSurfaceStatus put in, for cases that leave the schedule alone.
    const std::vector<std::uint8_t> kept = {1, 2, 3, 4, 5, 6, 7};
    // Idle and disabled clear the schedule, even though the controller reported one.
    const std::vector<std::uint8_t> zero(7, 0);
    const char* priority = Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY;
    // High is given without a delay, so both delays become 0 instead of keeping the 77 that was
    // read. The low case gives both delay settings, and the expected 300 comes from the plain 45
    // after capping, not from the extended 100. Its Monday start of 9 changes index 1 and no other
    // day.
    const Case cases[] = {
        {{{priority, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH}}, 3, 118, 0, 0, kept},
        {{{priority, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW},
          {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, "9"},
          {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "45"},
          {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "100"}},
         3,
         1,
         300,
         300,
         {1, 9, 3, 4, 5, 6, 7}},
        {{{priority, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM}, {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "2"}},
         3,
         64,
         20,
         20,
         kept},
        {{{priority, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE}, {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "5"}},
         0,
         0,
         50,
         50,
         zero},
        {{{priority, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED}, {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "10"}},
         3,
         0,
         30,
         0,
         zero},
    };
    for (const Case& item : cases) {
        stub.tolk.clear();
        ASSERT_TRUE(run(item.arguments).IsSuccess()) << item.arguments[0].second;
        const std::vector<ReadsTest::TolkSent> sent = stub.sentWith(SET_SURFACE);
        ASSERT_EQ(sent.size(), 1u) << "only the priority case runs";
        EXPECT_EQ(sent[0].address, 1u);
        // This has to stop the test on failure, because the copy below reads at SETTINGS_OFFSET
        // and a shorter payload would be read past its end.
        ASSERT_EQ(sent[0].data.size(), sizeof(SURFACE_STATUS));
        const auto status = recordOf<SURFACE_STATUS>(sent[0]);
        SURFACE_ANALYSIS_SETTINGS settings{};
        std::memcpy(&settings, sent[0].data.data() + SETTINGS_OFFSET, sizeof settings);
        const std::string label = item.arguments[0].second;
        EXPECT_EQ(settings.dwOptions, item.options) << label;
        EXPECT_EQ(settings.wSurfaceAnalysisPriority, item.priority) << label;
        EXPECT_EQ(status.wSurfaceDelay, item.surfaceDelay) << label;
        EXPECT_EQ(settings.wConcurrentIdleDelay, item.idleDelay) << label;
        // The fixture leaves this field at zero, so the 1 is put there by the operation, whichever
        // priority is chosen.
        EXPECT_EQ(settings.bNextScanFrequency, 1) << label;
        EXPECT_EQ(std::vector<std::uint8_t>(settings.bExpectedIdleTimeStart, settings.bExpectedIdleTimeStart + 7), item.starts) << label;
        EXPECT_EQ(settings.bLastRunPercentComplete, 99) << "the run state stays";
    }
}

TEST_F(ManageControllerParameters, SettingsRecordOutsideTheSurfaceStatusIsNotWritten)
{
    struct Case {
        std::uint32_t offset;
        bool succeeds;
    };
    // Offset 0 is accepted but leads to no write. The second offset leaves 63 bytes before the
    // end, too few for the record. The third is near the top of 32 bits, where adding a size can
    // wrap: 0xFFFFFFF0 plus 64 gives 48, which would pass a bounds check done in 32 bits.
    const Case cases[] = {{0, true}, {sizeof(SURFACE_STATUS) - 63, false}, {0xFFFFFFF0u, false}};
    for (const Case& item : cases) {
        stub.tolk.clear();
        answerSurfaceStatus(item.offset);
        const Core::OperationReturn result =
            run({{Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH}});
        EXPECT_EQ(result.IsSuccess(), item.succeeds) << item.offset;
        EXPECT_TRUE(stub.sentWith(SET_SURFACE).empty()) << item.offset;
    }
}

// A record that came back short counts as a failed read: written back, the part it left out
// would go to the controller as zeros.
TEST_F(ManageControllerParameters, FailedReadStopsBeforeAnyWrite)
{
    const std::uint8_t reads[] = {SENSE_CACHE, SENSE_PARAMETERS};
    // The first round makes the read fail outright; the second lets it answer with too little
    // data.
    for (const bool cutShort : {false, true}) {
        for (std::uint8_t opcode : reads) {
            stub.tolk.clear();
            if (cutShort)
                stub.answer(CONTROLLER_HANDLE, opcode, ReadsTest::StubReply::underrun(16));
            else
                stub.fail(CONTROLLER_HANDLE, opcode);
            // Neither setting concerns the cache, yet a failed cache read has to hold back both
            // the parameter write and the surface write.
            const Core::OperationReturn result = run({{Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
                                                      {Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "5"}});
            EXPECT_FALSE(result.IsSuccess()) << cutShort;
            EXPECT_TRUE(stub.sentWith(SET_PARAMETERS).empty()) << cutShort;
            EXPECT_TRUE(stub.sentWith(SET_SURFACE).empty()) << cutShort;
        }
    }
}

// The requested percentage is valid, so the failure has to come from the record. A shift of 40
// exceeds the width of a 32-bit value, and C++ leaves the result of such a shift undefined, so it
// must be rejected before it is used.
TEST_F(ManageControllerParameters, CacheRecordWithAnImpossibleShiftIsNotWritten)
{
    CACHE_CONFIG_STATUS cache{};
    cache.wTotalMemorySize = 512;
    cache.bMemorySizeShiftFactor = 40;
    stub.answer(CONTROLLER_HANDLE, SENSE_CACHE, ReadsTest::bytesOf(cache));
    EXPECT_FALSE(run({{Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "50"}}).IsSuccess());
    EXPECT_TRUE(stub.sentWith(SET_CACHE).empty());
}

}  // namespace
